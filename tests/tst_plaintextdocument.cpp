// The viewer's document: its index of segments and the text it decodes on
// demand, checked against the whole-file decoding.
#include "TextSamples.h"
#include "core/document/PlainTextDocument.h"
#include "core/document/SegmentIndex.h"
#include "core/text/CodePoints.h"

#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 maxChars = PlainTextDocument::maxSegmentChars;

// Where each character of `text` starts, and its end.
QList<qsizetype> characterStarts(const QString &text)
{
    QList<qsizetype> starts;
    // Steps by the UTF-16 units of each code point, so a surrogate pair counts as one character:
    // "a" followed by U+1F600 gives {0, 1, 3}, and size() - 1 is the character count.
    for (qsizetype i = 0; i < text.size(); i += codePointAt(text, i).units)
        starts.append(i);
    starts.append(text.size());
    return starts;
}

QByteArray ascii(qint64 count, char c = 'a')
{
    return QByteArray(count, c);
}

// Lines whose lengths take one and two bytes in the index, some starting
// with a multibyte character, more of them than a group of the index holds
// and than the finder gathers before it hands them over.
QByteArray linesOfManyLengths()
{
    // The lengths include the newline, so lines run from the newline alone to 300 bytes; 600 lines
    // and the empty segment after the last newline make the 601 segments expected.
    const int lengths[] = {1, 2, 80, 127, 128, 129, 300};
    QByteArray bytes;
    for (int i = 0; i < 600; ++i) {
        QByteArray line = ascii(lengths[i % std::size(lengths)] - 1, char('a' + i % 26)) + '\n';
        if (i % 97 == 0 && line.size() > 1)
            line.replace(0, 1, "\xC3\xA9");
        bytes += line;
    }
    return bytes;
}

// The index of `bytes` fed in pieces of `piece` bytes.
std::shared_ptr<DocumentIndex> indexInPieces(const QByteArray &bytes, qsizetype piece)
{
    const EncodingMark mark = detectEncodingMark(bytes);
    auto index = std::make_shared<DocumentIndex>(mark);
    // The mark is given to the index when it is made, so feeding starts after it; the last piece
    // is shortened to what is left.
    for (qsizetype at = mark.length; at < bytes.size(); at += piece)
        index->feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    index->finish();
    return index;
}

// The same, with the line ends of each piece that is all ASCII found
// beforehand, as the index job's second reader finds them.
std::shared_ptr<DocumentIndex> indexInPiecesWithLineEnds(const QByteArray &bytes, qsizetype piece)
{
    const EncodingMark mark = detectEncodingMark(bytes);
    auto index = std::make_shared<DocumentIndex>(mark);
    for (qsizetype at = mark.length; at < bytes.size(); at += piece) {
        const QByteArrayView slice = QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at));
        // A piece with any byte of 0x80 or more goes through plain feed(); only all-ASCII pieces
        // get their newline offsets found here.
        if (std::any_of(slice.begin(), slice.end(), [](char c) { return uchar(c) >= 0x80; })) {
            index->feed(slice);
            continue;
        }
        std::vector<quint16> lineEnds;
        for (qsizetype i = 0; i < slice.size(); ++i) {
            if (slice[i] == '\n')
                lineEnds.push_back(quint16(i));
        }
        index->feedAscii(slice, lineEnds);
    }
    index->finish();
    return index;
}

// Two indexes agree when their lengths, their segment counts and each segment's byte offset, start
// and line end are equal.
void compareIndexes(const DocumentIndex &actual, const DocumentIndex &expected)
{
    QCOMPARE(actual.length(), expected.length());
    QCOMPARE(actual.segmentCount(), expected.segmentCount());
    for (qsizetype i = 0; i < expected.segmentCount(); ++i) {
        QCOMPARE(actual.segment(i).byteOffset, expected.segment(i).byteOffset);
        QCOMPARE(actual.segment(i).start, expected.segment(i).start);
        QCOMPARE(actual.segmentEndsLine(i), expected.segmentEndsLine(i));
    }
}

} // namespace

class TestPlainTextDocument : public QObject {
    Q_OBJECT

private slots:
    void emptyDocument();
    void index_data();
    void index();
    // The slicing, piece-feeding and regrowing tests all run over index()'s rows.
    void slices_data() { index_data(); }
    void slices();
    void indexFedInPieces_data() { index_data(); }
    void indexFedInPieces();
    void indexFedWithLineEndsFound_data() { index_data(); }
    void indexFedWithLineEndsFound();
    void indexGoesOnAfterAnEnd_data() { index_data(); }
    void indexGoesOnAfterAnEnd();
    void shortLinesTakeLittleIndex();
    void lineEnds_data();
    void lineEnds();
    void sliceOutsideTheText();
};

void TestPlainTextDocument::emptyDocument()
{
    // An empty document still has one empty segment, and position 0 falls in it.
    const PlainTextDocument document;
    QCOMPARE(document.length(), 0);
    QCOMPARE(document.segmentCount(), 1);
    QCOMPARE(document.segmentAt(0), 0);
    QCOMPARE(document.segmentText(0), QString());
    QCOMPARE(document.text(), QString());
}

void TestPlainTextDocument::index_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("segments");

    QTest::newRow("empty file") << QByteArray() << qsizetype(1);
    // A newline ends a segment, and a final newline leaves an empty last segment: "one\ntwo" gives
    // 2, "one\ntwo\n" gives 3, "\n\n\n" gives 4.
    QTest::newRow("no final newline") << QByteArray("one\ntwo") << qsizetype(2);
    QTest::newRow("final newline") << QByteArray("one\ntwo\n") << qsizetype(3);
    QTest::newRow("empty lines") << QByteArray("\n\n\n") << qsizetype(4);
    QTest::newRow("CR-LF") << QByteArray("one\r\ntwo\r\n") << qsizetype(3);
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "one\ntwo")
                                << qsizetype(2);
    QTest::newRow("UTF-16LE mark") << utf16le(u"one\n\U0001F600\ntwo") << qsizetype(3);
    QTest::newRow("UTF-16BE mark") << utf16be(u"one\n\U0001F600\ntwo\n") << qsizetype(4);
    QTest::newRow("invalid UTF-8") << QByteArray("x\xE2\x82\ny\xF0\x9F\n\x80\xFF") << qsizetype(3);
    QTest::newRow("non-BMP UTF-8") << QByteArray("\xF0\x9F\x98\x80\n\xC3\xA9\xE2\x82\xAC") << qsizetype(2);
    QTest::newRow("UTF-16 odd byte") << utf16le(u"ab\ncd") + 'x' << qsizetype(2);
    QTest::newRow("UTF-16 lone surrogates")
        << utf16be(lone(0xD800) + "\n" + lone(0xDC00) + "x" + lone(0xD801)) << qsizetype(2);
    QTest::newRow("many short lines") << QByteArray("line\n").repeated(1000) << qsizetype(1001);
    QTest::newRow("lines of many lengths") << linesOfManyLengths() << qsizetype(601);
    // The same maxChars is the cap index() checks; a line of exactly that many characters and its
    // newline stay one segment, followed by "b".
    QTest::newRow("line of exactly the limit") << ascii(maxChars) + "\nb" << qsizetype(2);
    QTest::newRow("CR-LF right after the limit") << ascii(maxChars) + "\r\nb" << qsizetype(2);
    QTest::newRow("lone CR right after the limit") << ascii(maxChars) + "\rbc" << qsizetype(2);
    // 3 * maxChars + 5 characters with no newline: three full segments and one of 5.
    QTest::newRow("cut several times") << ascii(3 * maxChars + 5) << qsizetype(4);
    QTest::newRow("cut at a multibyte character")
        << ascii(maxChars - 1) + "\xE2\x82\xAC" + ascii(maxChars, 'b') + "\ntail" << qsizetype(3);
    QTest::newRow("cut at a four-byte character")
        << ascii(maxChars - 1) + "\xF0\x9F\x98\x80\xF0\x9F\x98\x81" + "b" << qsizetype(2);
    QTest::newRow("cut in an invalid sequence") << ascii(maxChars - 1) + "\xE2\x82" + "b\n" << qsizetype(3);
    QTest::newRow("cut in invalid bytes") << ascii(maxChars - 2) + "\xF0\x9F\x98\xE2\x82\xAC" << qsizetype(2);
    QTest::newRow("UTF-16 cut at a pair")
        << utf16le(QString(maxChars - 1, u'a') + QStringLiteral("\U0001F600\U0001F601")) << qsizetype(2);
    QTest::newRow("UTF-16 cut at lone surrogates")
        << utf16le(QString(maxChars - 1, u'a') + lone(0xD800) + lone(0xD801) + "b") << qsizetype(2);
    QTest::newRow("UTF-16 cut before the odd byte") << utf16be(QString(maxChars, u'a')) + 'x' << qsizetype(2);
    // 2 * maxChars + 1 characters and a newline: two full segments, one of a single character
    // ending the line, and the empty last one.
    QTest::newRow("UTF-16 long line") << utf16le(QString(2 * maxChars + 1, u'a') + "\n") << qsizetype(4);
    QTest::newRow("hard cases together") << QByteArray("\xEF\xBB\xBF"
                                                       "a\r\n\xE2\x82\xAC\r\n\xF0\x9F\x98\x80\xC3\n\xFF\x80\r\r\n\n")
                                         << qsizetype(6);
}

// The segments are the text's lines, cut where they are long, and the whole
// of the text: each decodes to what the whole decoding has at its place.
void TestPlainTextDocument::index()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, segments);

    const PlainTextDocument document(bytes);
    // The whole-file decoding is the reference that every segment is checked against.
    const QString whole = decodeText(bytes);
    QCOMPARE(document.text(), whole);
    // length() counts characters, not UTF-16 units, so a surrogate pair counts once.
    QCOMPARE(document.length(), characterStarts(whole).size() - 1);
    QCOMPARE(document.segmentCount(), segments);

    QString joined;
    for (qsizetype i = 0; i < document.segmentCount(); ++i) {
        // Each segment starts where the characters joined so far end, so the segments leave no gap
        // and do not overlap.
        QCOMPARE(document.segmentStart(i), characterStarts(joined).size() - 1);
        const QString text = document.segmentText(i);
        QVERIFY(!text.contains(u'\n'));
        joined += text;
        // segmentText() holds no newline; segmentEndsLine() tells where one follows, and it is
        // added back so the joined text can match the whole.
        if (document.segmentEndsLine(i))
            joined += u'\n';
        QCOMPARE(characterStarts(joined).size() - 1, document.segmentStart(i) + document.segmentLength(i));
        const bool last = i + 1 == document.segmentCount();
        // Only the last segment may be empty; the cap allows two characters past maxChars.
        QVERIFY(last || document.segmentLength(i) > 0);
        QVERIFY(document.segmentLength(i) <= maxChars + 2);
        // segmentAt() maps a character position to its segment: each segment's first and last
        // characters map back to it, and the end of the text maps to the last segment.
        QCOMPARE(document.segmentAt(document.segmentStart(i)), i);
        if (!last)
            QCOMPARE(document.segmentAt(document.segmentStart(i) + document.segmentLength(i) - 1), i);
    }
    QCOMPARE(joined, whole);
    QCOMPARE(document.segmentAt(document.length()), document.segmentCount() - 1);
}

// Slices that start and end at and around every segment's ends.
void TestPlainTextDocument::slices()
{
    QFETCH(QByteArray, bytes);

    const PlainTextDocument document(bytes);
    const QString whole = decodeText(bytes);
    const QList<qsizetype> starts = characterStarts(whole);
    // Places are positions in characters, some of them -1 or past the end, which are skipped;
    // starts turns them into UTF-16 offsets for mid().
    QList<qint64> places{0, 1, document.length() - 1, document.length()};
    for (qsizetype i = 0; i < document.segmentCount() && i < 50; ++i)
        places << document.segmentStart(i) - 1 << document.segmentStart(i) << document.segmentStart(i) + 1;
    for (const qint64 start : places) {
        for (const qint64 end : places) {
            if (start < 0 || end > document.length() || start > end)
                continue;
            const QString expected = whole.mid(starts[start], starts[end] - starts[start]);
            QCOMPARE(document.text(start, end - start), expected);
        }
    }
}

// However the bytes come in blocks, a character, a CR-LF or an invalid
// sequence across a block's end is read as in one piece.
void TestPlainTextDocument::indexFedInPieces()
{
    QFETCH(QByteArray, bytes);

    const PlainTextDocument whole(bytes);
    // Pieces of 1, 2, 3 and 5 bytes split multibyte sequences, CR-LF and invalid bytes at every
    // place; 4096 holds most rows in one piece.
    for (const qsizetype piece : {1, 2, 3, 5, 4096})
        compareIndexes(*indexInPieces(bytes, piece), whole.index());
}

// Line ends found beforehand give the same index, whether the pieces follow
// a sequence not finished yet, a long line or text of another encoding.
void TestPlainTextDocument::indexFedWithLineEndsFound()
{
    QFETCH(QByteArray, bytes);

    const PlainTextDocument whole(bytes);
    // Sizes of 1 and 3 bytes put all-ASCII pieces right after an unfinished sequence or inside a
    // long line; 16384 holds most rows in one piece.
    for (const qsizetype piece : {1, 3, 4096, 16384})
        compareIndexes(*indexInPiecesWithLineEnds(bytes, piece), whole.index());
}

// A file that grows after its end was indexed: the index goes on as if the
// bytes had all been there, even where the old end fell in a sequence.
void TestPlainTextDocument::indexGoesOnAfterAnEnd()
{
    QFETCH(QByteArray, bytes);

    const PlainTextDocument whole(bytes);
    const qsizetype markLength = detectEncodingMark(bytes).length;
    QList<qsizetype> ends;
    // One end at each byte for the first 24 after the mark, then one every 997 bytes, and below
    // each of the last 8 bytes as well, so first ends fall inside sequences near both the start
    // and the end.
    for (qsizetype end = markLength; end <= bytes.size(); end += end < markLength + 24 ? 1 : 997)
        ends.append(end);
    for (qsizetype end = std::max(markLength, bytes.size() - 8); end <= bytes.size(); ++end)
        ends.append(end);
    for (const qsizetype end : ends) {
        DocumentIndex index(detectEncodingMark(bytes));
        index.feed(QByteArrayView(bytes).sliced(markLength, end - markLength));
        index.finish();
        // The rest is fed after finish() and the index is finished again; the result must equal
        // the index made in one go.
        index.feed(QByteArrayView(bytes).sliced(end));
        index.finish();
        compareIndexes(index, whole.index());
    }
}

void TestPlainTextDocument::shortLinesTakeLittleIndex()
{
    // 2^20 lines of 80 bytes and 79 characters each; the index must take at most 3 bytes a line.
    constexpr qsizetype lines = 1 << 20;
    SegmentIndex index;
    for (qsizetype line = 0; line < lines; ++line)
        index.append({line * 80, line * 79}, true);
    QVERIFY2(index.memoryBytes() <= 3 * lines, qPrintable(QString::number(index.memoryBytes())));
    QCOMPARE(index.at(lines - 1).byteOffset, (lines - 1) * 80);
    QCOMPARE(index.find(79 * 1000 + 78), 1000);
}

void TestPlainTextDocument::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<bool>>("endsLine");

    QTest::newRow("UTF-8") << QByteArray("a\n\nb") << QList<bool>{true, true, false};
    QTest::newRow("UTF-8, final newline") << QByteArray("a\n") << QList<bool>{true, false};
    // maxChars + 1 characters are cut after maxChars, so the first segment ends no line; the
    // second holds one character and the newline, and the empty last one follows.
    QTest::newRow("cut line") << ascii(maxChars + 1) + "\n" << QList<bool>{false, true, false};
    // U+0A00 and U+000A share a byte, in the other place.
    QTest::newRow("UTF-16LE") << utf16le(u"\u0A00\n\u0A00") << QList<bool>{true, false};
    QTest::newRow("UTF-16BE") << utf16be(u"\u0A00\n\u0A00") << QList<bool>{true, false};
}

void TestPlainTextDocument::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<bool>, endsLine);

    const PlainTextDocument document(bytes);
    QCOMPARE(document.segmentCount(), endsLine.size());
    for (qsizetype i = 0; i < endsLine.size(); ++i)
        QCOMPARE(document.segmentEndsLine(i), endsLine[i]);
}

void TestPlainTextDocument::sliceOutsideTheText()
{
    const PlainTextDocument document(QByteArray("one\ntwo"));
    // Slices are clamped to the text's 7 characters: -2 to 2 becomes 0 to 2, "on"; 5 to 105
    // becomes 5 to 7, "wo"; a start past the end or a negative length gives nothing.
    QCOMPARE(document.text(-2, 4), "on");
    QCOMPARE(document.text(5, 100), "wo");
    QCOMPARE(document.text(8, 1), QString());
    QCOMPARE(document.text(2, -1), QString());
}

QTEST_APPLESS_MAIN(TestPlainTextDocument)

#include "tst_plaintextdocument.moc"
