// The RTF reader against documents from other projects, each with the text
// another word processor shows (tests/data/rtf/<name>.txt, see
// tests/data/SOURCES.md). Two scores a document: the share of the
// reference's words we show in order ("found"), and the share of our words
// the reference does not have ("extra"). The manifest holds each
// document's floor for the one and ceiling for the other.
#include "CorpusManifest.h"
#include "WordMatch.h"

#include "core/formats/rtf/RtfReader.h"
#include "system/program/ApplicationFonts.h"

#include <QFile>
#include <QTest>
#include <QTextDocument>

#include <cmath>

namespace {

const QString format = QStringLiteral("rtf");
enum Limit { foundFloor, extraCeiling, limitCount };

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ourText(const QByteArray &rtf)
{
    return readRtf(rtf).document.plainText();
}

struct WordScores {
    qsizetype referenceWords = 0;
    qsizetype ourWords = 0;
    // Nothing when fewer words are in common than the limits ask.
    std::optional<qsizetype> common;

    double found() const { return referenceWords ? double(*common) / double(referenceWords) : 1.0; }
    double extra() const { return ourWords ? double(ourWords - *common) / double(ourWords) : 0.0; }
};

// The fewest words in common that keep both scores within the entry's
// limits.
qsizetype commonWordsNeeded(const CorpusEntry &entry, qsizetype referenceWords, qsizetype ourWords)
{
    const double forFound = (entry.limits[foundFloor] - entry.tolerance) * double(referenceWords);
    const double forExtra = (1.0 - entry.limits[extraCeiling] - entry.tolerance) * double(ourWords);
    return qsizetype(std::ceil(std::max({forFound, forExtra, 0.0}) - 1e-9));
}

WordScores score(const QString &name, const CorpusEntry &entry, bool exactly)
{
    const QString path = corpusFolder(format) + QLatin1Char('/') + name;
    QHash<QString, int> numbers;
    const std::vector<int> reference =
        wordmatch::words(QString::fromUtf8(contents(path.chopped(4) + QStringLiteral(".txt"))), numbers);
    const std::vector<int> ours = wordmatch::words(ourText(contents(path)), numbers);
    WordScores scores{qsizetype(reference.size()), qsizetype(ours.size()), std::nullopt};
    const qsizetype allEdits = scores.referenceWords + scores.ourWords;
    // Past the limits the search can stop: the exact score only matters to
    // the table.
    const qsizetype maxEdits =
        exactly ? allEdits : allEdits - 2 * commonWordsNeeded(entry, scores.referenceWords, scores.ourWords);
    scores.common = wordmatch::commonLength(reference, ours, maxEdits);
    return scores;
}

} // namespace

class RtfCorpusTest : public QObject {
    Q_OBJECT

private slots:
    // Text is drawn with the faces the program loads at start.
    void initTestCase() { ApplicationFonts::load(); }
    void manifestListsTheCorpus();
    void matchesReference_data();
    void matchesReference();
    void itemsShowAsTheWhole_data();
    void itemsShowAsTheWhole();
    void cleanupTestCase() { table_.print(); }

private:
    CorpusManifest manifest_ = readCorpusManifest(format, limitCount);
    CorpusTable table_{QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
                           .arg(QStringLiteral("document"), -52)
                           .arg(QStringLiteral("ref"), 6)
                           .arg(QStringLiteral("ours"), 6)
                           .arg(QStringLiteral("found"), 6)
                           .arg(QStringLiteral("extra"), 6)
                           .arg(QStringLiteral("floor/ceiling"), 13)
                           .arg(QStringLiteral("note"))};
};

void RtfCorpusTest::manifestListsTheCorpus()
{
    QCOMPARE(manifestFaults(manifest_, format, QStringLiteral(".rtf"), QStringLiteral(".txt")), QStringList());
}

void RtfCorpusTest::matchesReference_data()
{
    addManifestRows(manifest_);
}

void RtfCorpusTest::matchesReference()
{
    QFETCH(QString, name);
    const CorpusEntry entry = manifest_.entries.value(name);
    const WordScores scores = score(name, entry, corpusTableWanted());
    const QString limits = QStringLiteral("%1/%2").arg(entry.limits[foundFloor], 0, 'f', 3).arg(
        entry.limits[extraCeiling], 0, 'f', 3);
    if (corpusTableWanted()) {
        table_.add(QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
                       .arg(name, -52)
                       .arg(scores.referenceWords, 6)
                       .arg(scores.ourWords, 6)
                       .arg(scores.found(), 6, 'f', 4)
                       .arg(scores.extra(), 6, 'f', 4)
                       .arg(limits, 13)
                       .arg(entry.note));
    }
    QVERIFY2(scores.common, qPrintable(QStringLiteral("too few words in common for %1").arg(limits)));
    QVERIFY2(scores.found() >= entry.limits[foundFloor] - entry.tolerance,
             qPrintable(QStringLiteral("found %1, floor %2").arg(scores.found()).arg(entry.limits[foundFloor])));
    QVERIFY2(scores.extra() <= entry.limits[extraCeiling] + entry.tolerance,
             qPrintable(QStringLiteral("extra %1, ceiling %2").arg(scores.extra()).arg(entry.limits[extraCeiling])));
}

void RtfCorpusTest::itemsShowAsTheWhole_data()
{
    addManifestRows(manifest_);
}

// The viewer shows each paragraph and table of a document as a document of
// its own, and counts positions as the whole document would: on real files
// each item must hold the whole's characters at its positions.
void RtfCorpusTest::itemsShowAsTheWhole()
{
    QFETCH(QString, name);
    const RtfDocument document = readRtf(contents(corpusFolder(format) + QLatin1Char('/') + name)).document;
    QTextDocument whole;
    document.render(whole);
    QCOMPARE(document.characterCount(), whole.characterCount());
    QCOMPARE(document.plainText(), whole.toPlainText());
    const QString raw = whole.toRawText();
    for (qsizetype item = 0; item < document.itemCount(); ++item) {
        const int position = document.itemPosition(item);
        const int length = document.itemLength(item);
        if (document.isTable(item)) {
            QCOMPARE(document.table(item).toRawText().left(length), raw.mid(position, length));
        } else {
            QTextDocument paragraph;
            document.renderParagraph(item, paragraph);
            QCOMPARE(paragraph.toRawText(), raw.mid(position, document.textLength(item)));
        }
    }
}

QTEST_MAIN(RtfCorpusTest)
#include "tst_rtfcorpus.moc"
