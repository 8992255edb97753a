/*
 * Feeds the RTF reader broken, cut, randomly damaged and oversized input and checks that it keeps
 * the text it can, reports through result.complete whether the document's group was closed, and
 * keeps source positions inside the document. Each case goes through read(), which renders the
 * reader's compact document into a QTextDocument, and is compared through shownText(), so
 * paragraph breaks show as newlines and cell marks as '|'. richFile() gives the valid file that
 * the truncation and damage tests cut down or change.
 */
#include "RtfReaderTest.h"
#include "RtfTestDocuments.h"
#include "core/formats/rtf/RtfReader.h"
#include "core/formats/rtf/RtfTableBuilder.h"

#include <QRandomGenerator>
#include <QTest>

// Each row gives a file, the text expected after reading it, and whether the reader should call it
// complete.
void RtfReaderTest::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("complete");

    QTest::newRow("missing braces") << QByteArray(R"({\rtf1 a{\b b)") << "ab" << false;
    // The document's group closes at the second '}', so " c}" after it is never read, yet the file
    // counts as complete.
    QTest::newRow("a brace too many ends it") << QByteArray(R"({\rtf1 a{\b b}} c})") << "ab" << true;
    // Input without an RTF header still gives its text, with the stray '}' dropped, and is not
    // complete.
    QTest::newRow("not RTF") << QByteArray("plain } text") << "plain  text" << false;
    QTest::newRow("lone backslash at the end") << QByteArray("{\\rtf1 a\\") << "a" << false;
    QTest::newRow("cut inside \\'hh") << QByteArray(R"({\rtf1 a\'e)") << "a" << false;
    // A \' followed by characters that are not hex keeps those characters as text.
    QTest::newRow("not hex") << QByteArray(R"({\rtf1 a\'zzb})") << "azzb" << true;
    // A \bin length past the end of the input takes the rest as binary data, so only "a" is left.
    QTest::newRow("\\bin claiming 4 GB") << QByteArray(R"({\rtf1 a\bin4294967296 bcd})") << "a" << false;
    // A negative \bin length reads no binary bytes, so "b" stays text.
    QTest::newRow("negative \\bin") << QByteArray(R"({\rtf1 a\bin-5 b})") << "ab" << true;
    QTest::newRow("cut inside a double-byte character")
        << QByteArray(R"({\rtf1\ansicpg936 a\'c4)") << "a\ufffd" << false;
    // As a signed 16-bit value -10179 is 65536 - 10179 = 55357, 0xD83D, a high surrogate; with no
    // low one after it the result is U+FFFD.
    QTest::newRow("cut after a high surrogate") << QByteArray(R"({\rtf1 a\u-10179?)") << "a\ufffd" << false;
    QTest::newRow("picture cut short") << "{\\rtf1 a{\\pict\\pngblip " + pngHex() << "a" << false;
    // Footnote text goes after the body in a paragraph of its own, even when the file ends inside
    // it.
    QTest::newRow("cut inside a footnote")
        << QByteArray(R"({\rtf1 a{\footnote note{\b more)") << "a\nnotemore" << false;
    QTest::newRow("cut inside a header") << QByteArray(R"({\rtf1{\header head)") << "head" << false;
    QTest::newRow("cut inside a text box") << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\shptxt box)") << "abox" << false;
    // A table cut before \row still shows the cells read so far between cell marks.
    QTest::newRow("cut inside a table") << QByteArray(R"({\rtf1\trowd\cellx1\cellx2\intbl A\cell B)") << "|A|B|"
                                        << false;
}

void RtfReaderTest::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QFETCH(bool, complete);

    const Read result = read(rtf);
    QCOMPARE(shownText(*result.document), expected);
    QCOMPARE(result.result.complete, complete);
}

// Cuts richFile() at every length up to, but not including, its last '}', so no prefix is
// complete, and checks that offsets every 16 bytes up to the cut map into the document.
void RtfReaderTest::survivesTruncationAtEveryLength()
{
    const QByteArray file = richFile();
    const QString whole = shownText(*read(file).document);
    // The full read fixes the baseline: \'e9 as é, the surrogate pair as one emoji, the bytes in
    // font f1 as two Japanese characters, the field's result, \line as U+2028, the cells between
    // marks, one U+FFFC for the picture groups, and \bin3 taking "abc" so that "end" remains.
    QCOMPARE(whole, "Hello bold café €\U0001F600\nあアshown\u2028\t—|A1|B1|\ufffcend");
    for (qsizetype length = 0; length <= file.lastIndexOf('}'); ++length) {
        const Read result = read(QByteArrayView(file).first(length));
        QVERIFY(!result.result.complete);
        // characterCount() includes the document's closing paragraph separator, so the last
        // position a character can take is one less.
        const int end = result.document->characterCount() - 1;
        for (qint64 offset = 0; offset <= length; offset += 16)
            QVERIFY(result.result.document.sources().documentPositionAt(offset) <= end);
    }
}

// A deterministic round of damage: valid files with a few bytes changed,
// cut or repeated. None may crash or read out of bounds (the sanitizers
// check that).
void RtfReaderTest::survivesDamagedFiles()
{
    // A fixed seed makes every run damage the file in the same way.
    QRandomGenerator random(20240917);
    const QByteArray file = richFile();
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = file;
        // Four changes per round: even ones overwrite a byte with one of eight characters that
        // matter to RTF, odd ones insert a copy of up to 12 bytes taken from a random place.
        for (int change = 0; change < 4; ++change) {
            const int at = int(random.bounded(damaged.size()));
            if (change % 2)
                damaged.insert(at, damaged.mid(random.bounded(damaged.size()), 12));
            else
                damaged[at] = "{}\\';0a*"[random.bounded(8)];
        }
        const Read result = read(damaged);
        // The midpoint of the damaged file must still map inside the document.
        QVERIFY(result.result.document.sources().documentPositionAt(damaged.size() / 2) < result.document->characterCount());
    }
}

// Groups past the depth limit are read as if they held no text.
void RtfReaderTest::deepNesting()
{
    // Far past the depth limit the text "deep" is dropped, but the braces still balance, so the
    // file is complete.
    const int depth = 100000;
    const QByteArray deep = "{\\rtf1 a" + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "b}";
    Read result = read(deep);
    QCOMPARE(shownText(*result.document), "ab");
    QVERIFY(result.result.complete);

    // maxRtfGroupDepth counts the document's own group, so limit more braces put "in" at the
    // deepest depth kept and the group holding "past" one level too deep.
    const int limit = maxRtfGroupDepth - 1; // the document's own group is the first
    const QByteArray atLimit = "{\\rtf1 " + QByteArray(limit, '{') + "in{past}" + QByteArray(limit, '}') + "}";
    QCOMPARE(shownText(*read(atLimit).document), "in");
}

void RtfReaderTest::hugeParameters()
{
    const Read result = read(R"({\rtf1\fs99999999999999 a\fs-99999999999 b\par\pard\li-99999999999\sb-5 c\par
\plain\u99999999999?\u-99999999999?\uc99999999999\u65?xyz{\cf99999999999\f-99999999999\highlight-99999999999 d}})");
    const QTextDocument &document = *result.document;
    QCOMPARE(shownText(document), "ab\nc\n\uffff\u8000Ad");
    QCOMPARE(describe(formatOf(document, "a")), "1638pt");
    QCOMPARE(describe(formatOf(document, "b")), "0.5pt");
    QCOMPARE(describe(formatOf(document, "d")), "12pt");
    // Position 3 is the "c" after "ab" and its paragraph break.
    QCOMPARE(describe(document.findBlock(3).blockFormat()), "left -2112");
    QVERIFY(result.result.complete);
    QCOMPARE(shownText(*read(R"({\rtf1\uc99999999999\u65?{x}y})").document), "Axy");
}

// Only the first RtfColourTable::maxColours entries are kept.
void RtfReaderTest::hugeColourTable()
{
    // A million entries of red 9: \cf4095 still finds one, as #090000, while \cf4096 finds none.
    const QByteArray rtf =
        "{\\rtf1{\\colortbl" + QByteArray("\\red9;").repeated(1000000) + "}{\\cf4095 kept}{\\cf4096 dropped}}";
    const Read result = read(rtf);
    QCOMPARE(describe(formatOf(*result.document, "kept")), "12pt on #090000");
    QCOMPARE(describe(formatOf(*result.document, "dropped")), "12pt");
}

void RtfReaderTest::hugeFontTable()
{
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    // Ten thousand fonts, each named F and its number; \f4096 is past the kept ones and gets no
    // family.
    for (int font = 0; font < 10000; ++font)
        rtf += "{\\f" + QByteArray::number(font) + " F" + QByteArray::number(font) + ";}";
    rtf += "}{\\f4095 kept}{\\f4096 dropped}}";
    const Read result = read(rtf);
    QCOMPARE(describe(formatOf(*result.document, "kept")), "F4095 12pt");
    QCOMPARE(describe(formatOf(*result.document, "dropped")), "12pt");
}

// Cells past the most columns a table takes share its last one.
void RtfReaderTest::manyColumns()
{
    // Seventy cells with no \cellx: the table gets 64 columns, and cells 64 to 70 share the last
    // one, their texts joined by tabs.
    QByteArray rtf = "{\\rtf1\\trowd\\intbl ";
    for (int cell = 1; cell <= 70; ++cell)
        rtf += QByteArray::number(cell) + "\\cell ";
    rtf += "\\row}";
    const Read result = read(rtf);
    const QList<QTextTable *> found = tablesOf(*result.document);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->columns(), 64);
    QCOMPARE(found[0]->cellAt(0, 62).firstCursorPosition().block().text(), "63");
    QCOMPARE(found[0]->cellAt(0, 63).firstCursorPosition().block().text(), "64\t65\t66\t67\t68\t69\t70");
}

void RtfReaderTest::longTableGoesOnInANewTable()
{
    // Half the cell limit in rows of two cells fills the first table exactly; the 3 rows left
    // start a second, whose first row holds the number rows - 3.
    const int rows = RtfTableBuilder::maxCellsPerTable / 2 + 3;
    QByteArray rtf = "{\\rtf1 ";
    for (int row = 0; row < rows; ++row)
        rtf += "\\trowd\\cellx1\\cellx2\\intbl " + QByteArray::number(row) + "\\cell x\\cell\\row\n";
    rtf += "\\pard after}";
    const Read result = read(rtf);
    const QList<QTextTable *> found = tablesOf(*result.document);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0]->rows(), RtfTableBuilder::maxCellsPerTable / 2);
    QCOMPARE(found[1]->rows(), 3);
    QCOMPARE(found[1]->cellAt(0, 0).firstCursorPosition().block().text(), QString::number(rows - 3));
    // Text after the last \row follows the second table's closing mark.
    QVERIFY(shownText(*result.document).endsWith("|after"));
}

// Every note goes at the end in its own paragraph, and every header after
// the first of its kind is read and dropped, in time linear in their number.
void RtfReaderTest::endlessNotesAndHeaders()
{
    // Each repeat holds a header, the body text "x", a footnote mark and a footnote with another
    // nested in it.
    const int notes = 20000;
    const QByteArray rtf =
        "{\\rtf1 " + QByteArray("{\\header h}x{\\chftn}{\\footnote{\\chftn} n{\\footnote y}}").repeated(notes) + "}";
    const Read result = read(rtf);
    const QTextDocument &document = *result.document;
    // Room for one header block, one body block and one block per outer footnote; the nested
    // footnotes add no block of their own.
    QCOMPARE(document.blockCount(), notes + 2);
    QCOMPARE(document.firstBlock().text(), "h");
    // The {\chftn} inside each note numbers it, so the last note reads "20000 n".
    QCOMPARE(document.lastBlock().text(), QString::number(notes) + " n");
    QVERIFY(result.result.complete);
}

// Tables nested deeper than the builder takes go on as text in the deepest
// one's cell, however deep the file claims they are.
void RtfReaderTest::deepTableNesting()
{
    // One outer cell, then cells claiming \itap 2 to 100 and finally an absurd depth; only
    // RtfTableBuilder::maxDepth tables are made.
    QByteArray rtf = "{\\rtf1\\trowd\\cellx1000 ";
    for (int depth = 2; depth <= 100; ++depth)
        rtf += "\\pard\\intbl\\itap" + QByteArray::number(depth) + " d" + QByteArray::number(depth) + "\\nestcell ";
    rtf += "\\pard\\intbl\\itap99999999999 deepest\\nestcell\\nestrow\\pard\\intbl\\itap1 outer\\cell\\row}";
    const Read result = read(rtf);
    const QList<QTextTable *> found = tablesOf(*result.document);
    QCOMPARE(found.size(), RtfTableBuilder::maxDepth);
    // As cellTexts() shows the deepest table kept: "d3" ends a cell, and the texts of depths 4 to
    // 100 and "deepest" run on in the next, each closed by a tab.
    QString deepest = QStringLiteral("d3|");
    for (int depth = 4; depth <= 100; ++depth)
        deepest += QStringLiteral("d%1\t").arg(depth);
    QCOMPARE(cellTexts(*found.last()), deepest + QStringLiteral("deepest\t\u2028"));
    QVERIFY(result.result.complete);
}

// Every row's first cell continues the one above, the first row's pointing
// outside the table: merging costs at most what the builder allows.
void RtfReaderTest::endlessMerges()
{
    // \clvmrg on the first row's first cell continues a cell above the table; the rows still split
    // into two tables at the cell limit.
    const int rows = RtfTableBuilder::maxCellsPerTable / 2 + 3;
    const QByteArray row = "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell b\\cell\\row\n";
    const Read result = read("{\\rtf1 " + row.repeated(rows) + "\\pard after}");
    const QList<QTextTable *> found = tablesOf(*result.document);
    QCOMPARE(found.size(), 2);
    const QTextTableCell first = found[0]->cellAt(0, 0);
    // The first cell spans down over the rows merged into it but not sideways.
    QCOMPARE(first.columnSpan(), 1);
    QVERIFY(first.rowSpan() > 1);
    QVERIFY(shownText(*result.document).endsWith("|after"));
}
