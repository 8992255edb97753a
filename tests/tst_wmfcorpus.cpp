// The metafile renderer against metafiles from other projects, each with
// a picture another renderer drew (tests/data/wmf/<name>.png, see
// tests/data/SOURCES.md). A metafile scores the share of pixels that
// differ (see PictureMatch.h); one we cannot read at all differs wholly.
// The manifest holds each metafile's ceiling.
#include "CorpusManifest.h"
#include "PictureMatch.h"

#include "core/formats/wmf/WmfPicture.h"
#include "system/program/ApplicationFonts.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Names both the corpus folder and the manifest; it is passed to every corpus helper.
const QString format = QStringLiteral("wmf");
// Differing ceilings are read from entry.limits at index differingCeiling; limitCount, one past
// the last index, is handed to readCorpusManifest.
enum Limit { differingCeiling, limitCount };

// Both sizes are kept so the table can show them even when no comparison was made.
struct Comparison {
    QSize ourSize;
    QSize referenceSize;
    picturematch::Difference difference;
};

// The reference path replaces the last four characters of the name (".wmf") with ".png".
Comparison compareWithReference(const QString &name)
{
    const QString path = corpusFolder(format) + QLatin1Char('/') + name;
    const QImage reference(path.chopped(4) + QStringLiteral(".png"));
    QFile file(path);
    // A file that cannot be opened is treated the same as one WmfPicture cannot read.
    const auto picture = file.open(QIODevice::ReadOnly) ? WmfPicture::read(file.readAll()) : std::nullopt;
    // Returns a default-constructed Difference, together with whatever sizes are known, when
    // either side is missing.
    if (!picture || reference.isNull())
        return {picture ? picture->size() : QSize(), reference.size(), {}};
    // The metafile is drawn at its own size on white before being compared with the reference
    // picture.
    return {picture->size(), reference.size(),
            picturematch::compare(picture->drawnOnWhite(picture->size()), reference)};
}

QString sizeText(QSize size)
{
    // An invalid size is shown as "-".
    return size.isValid() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) : QStringLiteral("-");
}

} // namespace

class WmfCorpusTest : public QObject {
    Q_OBJECT

private slots:
    // Text is drawn with the faces the program loads at start.
    void initTestCase() { ApplicationFonts::load(); }
    void manifestListsTheCorpus();
    void matchesReference_data();
    void matchesReference();
    void cleanupTestCase() { table_.print(); }

private:
    // The manifest is read when the object is built, so the data function and the test slots share
    // it.
    CorpusManifest manifest_ = readCorpusManifest(format, limitCount);
    // A negative field width left-aligns the value; rows use the same format string, so the
    // columns line up under the header.
    CorpusTable table_{QStringLiteral("%1 %2 %3 %4 %5 %6 %7  %8")
                           .arg(QStringLiteral("metafile"), -38)
                           .arg(QStringLiteral("ours"), 10)
                           .arg(QStringLiteral("reference"), 10)
                           .arg(QStringLiteral("ink"), 6)
                           .arg(QStringLiteral("ref ink"), 7)
                           .arg(QStringLiteral("differ"), 6)
                           .arg(QStringLiteral("ceiling"), 7)
                           .arg(QStringLiteral("note"))};
};

void WmfCorpusTest::manifestListsTheCorpus()
{
    QCOMPARE(manifestFaults(manifest_, format, QStringLiteral(".wmf"), QStringLiteral(".png")), QStringList());
}

void WmfCorpusTest::matchesReference_data()
{
    addManifestRows(manifest_);
}

void WmfCorpusTest::matchesReference()
{
    QFETCH(QString, name);
    const CorpusEntry entry = manifest_.entries.value(name);
    const Comparison comparison = compareWithReference(name);
    const double differing = comparison.difference.differing;
    // Rows are collected only when corpusTableWanted says so; the check below runs either way.
    if (corpusTableWanted()) {
        table_.add(QStringLiteral("%1 %2 %3 %4 %5 %6 %7  %8")
                       .arg(name, -38)
                       .arg(sizeText(comparison.ourSize), 10)
                       .arg(sizeText(comparison.referenceSize), 10)
                       .arg(comparison.difference.oursInk, 6, 'f', 3)
                       .arg(comparison.difference.referenceInk, 7, 'f', 3)
                       .arg(differing, 6, 'f', 4)
                       .arg(entry.limits[differingCeiling], 7, 'f', 3)
                       .arg(entry.note));
    }
    // A metafile passes when its differing share stays within its ceiling plus the entry's
    // tolerance.
    QVERIFY2(differing <= entry.limits[differingCeiling] + entry.tolerance,
             qPrintable(QStringLiteral("%1 of the pixels differ, ceiling %2")
                            .arg(differing)
                            .arg(entry.limits[differingCeiling])));
}

QTEST_MAIN(WmfCorpusTest)
#include "tst_wmfcorpus.moc"
