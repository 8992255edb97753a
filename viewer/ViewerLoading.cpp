// Loading a viewer window with one file: as a picture when its name says it
// is one, as text otherwise.
#include "viewer/frmView.h"

#include "core/criteria/WildcardMatch.h"
#include "core/text/SimpleLower.h"
#include "system/files/FileNameCodec.h"
#include "system/media/PictureLoader.h"
#include "widgets/PictureBox.h"
#include "widgets/RichTextBox.h"

#include <QPixmap>

namespace {

// Tested on the lower-cased whole path, folder included.
bool isPicturePath(const QString &lowerCasePath)
{
    static const WildcardPatternList picturePatterns({QStringLiteral("*.gif"), QStringLiteral("*.jp*"),
                                                      QStringLiteral("*.bmp"), QStringLiteral("*.wmf"),
                                                      QStringLiteral("*.ico")});
    return picturePatterns.anyMatches(lowerCasePath);
}

} // namespace

void frmView::viewFile(const QString &path)
{
    if (isPicturePath(simpleLower(path))) {
        Picture1->setVisible(true);
        Picture1->setPixmap(QPixmap::fromImage(PictureLoader::load(FileNameCodec::encode(path))));
        RichTextBox1->setVisible(false);
    } else {
        RichTextBox1->setFilename(path);
    }
    setWindowTitle(QStringLiteral("Tarn View - ") + FileNameCodec::displayText(path));
    show();
    // Opened from another window, the viewer would not take the keys from
    // it (Esc among them) until clicked.
    activateWindow();
    if (Picture1->isVisible())
        Picture1->setFocus();
    else
        RichTextBox1->setFocus();
}
