#include "system/program/ApplicationFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ApplicationFonts {

namespace {

// The folder's MS Sans Serif and Courier hold bitmaps of one to three
// sizes, which Qt does not scale: a document asking for them at any other
// size would get those. Its Wingdings maps its pictures to letters only,
// while the readers show each of its characters as its Unicode
// equivalent, which Qt would not look for in another font. fontconfig's
// aliases serve these better.
constexpr const char *fontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "symbol.ttf"};

} // namespace

void load(const QString &folder)
{
    QStringList loadedFamilies;
    for (const char *name : fontFiles) {
        const QString path = folder + u'/' + QLatin1String(name);
        if (QFile::exists(path))
            loadedFamilies += QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
    }
    // Qt asks for a substitute only when the face itself is not installed;
    // the substitute must be a real family, not an alias, so the alias is
    // resolved here.
    const QString arialMetrics = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    for (const QString &family : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")}) {
        if (!loadedFamilies.contains(family))
            QFont::insertSubstitution(family, arialMetrics);
    }
}

} // namespace ApplicationFonts
