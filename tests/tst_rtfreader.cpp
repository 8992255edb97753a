/*
 * Tests the RTF reader with Qt Test's data-driven pairs: each `_data` slot declares columns and
 * adds named rows, and Qt Test then runs the slot of the same name once per row, which fetches the
 * row with QFETCH. Most tests pass the row's bytes to read() and compare the shown text, a
 * character or paragraph format, the tables' cells and widths, or a picture's size. The source-map
 * tests map byte offsets of the file to document positions and check what text starts there. The
 * last test feeds a file through readRtf's callback in small chunks and expects the same document
 * as reading it all at once. sourceMapFile is shared by the source-map and chunk tests.
 */
#include "RtfReaderTest.h"
#include "RtfTestDocuments.h"
#include "core/formats/rtf/RtfReader.h"
#include "core/text/WindowsCharsets.h"

#include <QRandomGenerator>
#include <QTest>

// The rows expect the check to look only at the first bytes: "{\rtf" alone passes even with no
// version number, while a leading space, upper-case RTF or empty input fails.
void RtfReaderTest::isRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("expected");

    QTest::newRow("rtf1") << QByteArray(R"({\rtf1\ansi x})") << true;
    QTest::newRow("just the start") << QByteArray(R"({\rtf)") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("rtf text") << false;
    QTest::newRow("space first") << QByteArray(R"( {\rtf1})") << false;
    QTest::newRow("upper case") << QByteArray(R"({\RTF1})") << false;
}

void RtfReaderTest::isRtf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, expected);

    // The leading :: picks the free function: inside this member, plain isRtf would find the test
    // slot of the same name first.
    QCOMPARE(::isRtf(bytes), expected);
}

// Each row pairs a small document with its expected shown text, where paragraph breaks are '\n',
// \line is U+2028 and a table's cells stand between '|' marks.
void RtfReaderTest::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("paragraphs") << QByteArray(R"({\rtf1 one\par two\par three})") << "one\ntwo\nthree";
    QTest::newRow("empty paragraphs") << QByteArray(R"({\rtf1 one\par\par\par two})") << "one\n\n\ntwo";
    // The \par at the very end gives "one", not "one\n": a final break opens no empty last
    // paragraph.
    QTest::newRow("the last break ends no paragraph") << QByteArray(R"({\rtf1 one\par })") << "one";
    // Raw CR and LF bytes in the source are not text, so "a\r\nb\nc\rd" reads as "abcd"; only
    // control words make breaks.
    QTest::newRow("line ends are not text") << QByteArray("{\\rtf1 a\r\nb\nc\rd}") << "abcd";
    // The space after \b0 only ends the control word and is consumed; the second space is text, so
    // one space remains between the words.
    QTest::newRow("a control word's space") << QByteArray(R"({\rtf1\b bold\b0  space})") << "bold space";
    // \line stays inside the paragraph as U+2028, while \page and \sect end the paragraph the way
    // \par does.
    QTest::newRow("breaks") << QByteArray(R"({\rtf1 a\line b\tab c\page d\sect e})") << "a\u2028b\tc\nd\ne";
    // A backslash followed by a line end is read as a paragraph break.
    QTest::newRow("backslash before a line end") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    QTest::newRow("special characters") << QByteArray(
        R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\emspace\enspace})")
                                        << "—–•‘’“”\u2003\u2002";
    // \~ gives a no-break space, \- a soft hyphen and \_ a non-breaking hyphen; \\, \{ and \} give
    // the literal characters.
    QTest::newRow("control symbols") << QByteArray(R"({\rtf1 a\~b\-c\_d\\e\{f\}g})") << "a\u00a0b\u00adc\u2011d\\e{f}g";
    // Bytes after the brace that closes the outer group are not read.
    QTest::newRow("text after the document") << QByteArray(R"({\rtf1 a}b)") << "a";

    QTest::newRow("\\u, one fallback") << QByteArray(R"({\rtf1 caf\u233?s})") << "cafés";
    QTest::newRow("\\uc0") << QByteArray(R"({\rtf1\uc0 caf\u233 s})") << "cafés";
    QTest::newRow("\\uc2, escaped fallback") << QByteArray(R"({\rtf1\uc2 \u26085\'93\'fa!})") << "日!";
    // The space after 26085 ends the control word; the two fallback units then consume "a" and
    // "b", leaving " c".
    QTest::newRow("\\uc2, text fallback") << QByteArray(R"({\rtf1\uc2\u26085 ab c})") << "日 c";
    QTest::newRow("control word fallback") << QByteArray(R"({\rtf1\u8212\emdash x})") << "—x";
    QTest::newRow("fallback ends with its group") << QByteArray(R"({\rtf1\uc3{\u233?}z})") << "éz";
    QTest::newRow("\\uc belongs to its group") << QByteArray(R"({\rtf1{\uc0\u233}\u233?})") << "éé";
    QTest::newRow("negative \\u") << QByteArray(R"({\rtf1\u-28477?})") << QString(QChar(0x90c3));
    // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a high and a low surrogate that join
    // into U+1F600.
    QTest::newRow("surrogate pair") << QByteArray(R"({\rtf1 a\u-10179?\u-8704?b})") << "a\U0001F600b";
    // A surrogate without its partner becomes U+FFFD, whichever half it is.
    QTest::newRow("lone high surrogate") << QByteArray(R"({\rtf1\u-10179?x})") << "\ufffdx";
    QTest::newRow("lone low surrogate") << QByteArray(R"({\rtf1\u-8704?x})") << "\ufffdx";
    QTest::newRow("control characters dropped") << QByteArray(R"({\rtf1 a\u13?\u10?\u0?b\u8233?c})") << "ab\ufffdc";

    // \bin4 takes the next four bytes "}{\}" as data even though they look like group marks, so
    // the text resumes at "b".
    QTest::newRow("\\bin data skipped") << QByteArray(R"({\rtf1 a\bin4 }{\}b})") << "ab";
    // \bin with no count takes no data, and "b" is still read as text.
    QTest::newRow("\\bin without data") << QByteArray(R"({\rtf1 a\bin b})") << "ab";
    // A starred destination the reader does not know is skipped whole, nested groups included.
    QTest::newRow("unknown starred destination")
        << QByteArray(R"({\rtf1 a{\*\somethingnew skipped {nested} text}b})") << "ab";
    // A starred style reference after other control words in the group does not skip the group:
    // its text still shows.
    QTest::newRow("starred style reference mid-group")
        << QByteArray(R"({\rtf1{\loch\f2\b0\*\cs7 The quick brown fox}, jumps})") << "The quick brown fox, jumps";
    QTest::newRow("starred words known to start no destination")
        << QByteArray(R"({\rtf1 a{\*\ds1 b}{\*\ts2 c}{\ul\*\ulc1 d}e})") << "abcde";
    // An unknown starred word still skips the rest of its group, even when it comes after \b.
    QTest::newRow("unknown starred word mid-group") << QByteArray(R"({\rtf1 a{\b\*\somethingnew skipped}b})") << "ab";
    QTest::newRow("starred known destination") << QByteArray(R"({\rtf1 a{\*\fldinst X}b})") << "ab";
    // Without \* an unknown group is not skipped and its text shows.
    QTest::newRow("unknown group shows its text") << QByteArray(R"({\rtf1 a{\somethingnew shown}b})") << "ashownb";
    QTest::newRow("skipped destinations")
        << QByteArray(R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s1 Heading;}}{\*\generator G}body})")
        << "body";
    // Only the field result shows; the instruction is skipped with or without its star.
    QTest::newRow("field result") << QByteArray(R"({\rtf1 see {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}.})")
                                  << "see link.";
    QTest::newRow("field instruction without star")
        << QByteArray(R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 7}}})") << "7";
    QTest::newRow("font alternates") << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial{\*\falt Helv};}}text})") << "text";
    // \v hides text up to \v0 or to the end of its group.
    QTest::newRow("hidden text") << QByteArray(R"({\rtf1 a{\v hidden}b\v c\v0 d})") << "abd";
    // The text of \listtext and \pntext is shown as the paragraph's list mark, its \tab as a tab.
    QTest::newRow("list text") << QByteArray(R"({\rtf1{\listtext 1.\tab}item\par{\pntext\f0 2.\tab}next})")
                               << "1.\titem\n2.\tnext";
    // The \pn group that appears after "x" in the same paragraph shows none of its text and does
    // not replace the first numbering, so the paragraph still reads "1.".
    QTest::newRow("numbering set late") << QByteArray(R"({\rtf1{\*\pn\pnlvlbody{\pntxta .}}x{\pn\pnlvlblt y}})")
                                        << "1.\tx";

    // Old list numbering: every item numbered, once.
    QTest::newRow("numbered items") << QByteArray(
        R"({\rtf1\pard{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}one\par two\par three\par\pard after})")
                                    << "1.\tone\n2.\ttwo\n3.\tthree\nafter";
    // A paragraph that carries \pntext shows that text and gets no number added; "three" has none,
    // so the settings that carry over without \pard give it "3.".
    QTest::newRow("list text shown instead") << QByteArray(
        R"({\rtf1\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}}one\par)"
        R"({\pntext\f0 2.\tab}two\par three})")
                                             << "1.\tone\n2.\ttwo\n3.\tthree";
    // \pard clears the numbering, so "c" is plain, and the next \pn starts counting again at 1.
    QTest::newRow("restarts after an unnumbered paragraph")
        << QByteArray(R"({\rtf1\pard{\*\pn\pnlvlbody{\pntxta .}}a\par b\par\pard c\par{\*\pn\pnlvlbody{\pntxta .}}d})")
        << "1.\ta\n2.\tb\nc\n1.\td";
    // The second \pn replaces the first settings as a whole: lower-case roman from 4 gives "iv"
    // and "v", with no "." suffix carried over.
    QTest::newRow("restarts with other settings") << QByteArray(
        R"({\rtf1{\*\pn\pnlvlbody\pnstart3{\pntxta .}}a\par b\par{\*\pn\pnlvlbody\pnlcrm\pnstart4}c\par d})")
                                                  << "3.\ta\n4.\tb\niv\tc\nv\td";
    // Letters go past Z to AA, so \pnucltr starting at 27 gives "AA"; \pntxtb and \pntxta wrap the
    // number, as in "(a)".
    QTest::newRow("letters and roman numbers")
        << QByteArray(R"({\rtf1{\*\pn\pnlvlbody\pnlcltr{\pntxtb (}{\pntxta )}}a\par)"
                      R"({\*\pn\pnlvlbody\pnucltr\pnstart27}b\par{\*\pn\pnlvl3\pnucrm\pnstart9}c})")
        << "(a)\ta\nAA\tb\nIX\tc";
    // The Symbol font's \'b7 in \pntxtb shows as U+2022 for every numbered paragraph.
    QTest::newRow("bullets in a symbol font") << QByteArray(
        R"({\rtf1{\fonttbl{\f0 Times;}{\f1\fcharset2 Symbol;}}\pard{\*\pn\pnlvlblt\pnf1{\pntxtb \'b7}}a\par b})")
                                              << "•\ta\n•\tb";
    // A bullet level with no text of its own still shows a bullet.
    QTest::newRow("bullet by default") << QByteArray(R"({\rtf1{\*\pn\pnlvlblt}a})") << "•\ta";
    // Numbering runs on across the cells of one row, giving 1 and 2.
    QTest::newRow("numbered cells") << QByteArray(
        R"({\rtf1\trowd\cellx1\cellx2\pard\intbl{\*\pn\pnlvlbody}a\cell b\cell\row})")
                                    << "|1\ta|2\tb|";
    // \cell outside any table reads as a tab.
    QTest::newRow("cell outside a table") << QByteArray(R"({\rtf1 a\cell b})") << "a\tb";

    // Headers above the body; notes, endnotes and footers after it.
    QTest::newRow("only a header") << QByteArray(R"({\rtf1{\header\pard\qc Letterhead\par}})") << "Letterhead";
    QTest::newRow("header above, footer below")
        << QByteArray(R"({\rtf1{\footer F}{\header H}body\par})") << "H\nbody\nF";
    // Only the first header and first footer of each kind show: H2 and F2 are dropped, while
    // \headerl counts as another kind and shows.
    QTest::newRow("each kind once") << QByteArray(
        R"({\rtf1{\header H1}{\headerl L}\sect{\header H2}body{\footerf F1}{\footerf F2}})")
                                    << "H1\nL\nbody\nF1";
    // The header comes before a table that opens the body.
    QTest::newRow("header before a table")
        << QByteArray(R"({\rtf1{\header H}\trowd\cellx1\intbl A\cell\row})") << "H|A|";
    // \chftn shows the note's number both in the text and at the start of the note, numbered in
    // order of appearance.
    QTest::newRow("footnotes with their numbers")
        << QByteArray(R"({\rtf1 Text{\super\chftn}{\footnote\pard{\super\chftn} One.} more{\super\chftn})"
                      R"({\footnote{\super\chftn} Two.}\par end})")
        << "Text1 more2\nend\n1 One.\n2 Two.";
    QTest::newRow("a note's paragraphs") << QByteArray(R"({\rtf1 a{\footnote one\par two}b})") << "ab\none\ntwo";
    // \ftnalt makes a note an endnote, placed after the footnotes: note 2 comes before note 1, and
    // the footer comes last.
    QTest::newRow("endnotes after footnotes")
        << QByteArray(R"({\rtf1 a{\chftn}{\footnote\ftnalt{\chftn} E}b{\chftn}{\footnote{\chftn} F}{\footer G}})")
        << "a1b2\n2 F\n1 E\nG";
    // A note without \chftn keeps the mark written in its text.
    QTest::newRow("custom note mark") << QByteArray(R"({\rtf1 a*{\footnote * why}})") << "a*\n* why";
    // A note from inside a cell is shown after the whole body, after "after".
    QTest::newRow("note in a table cell")
        << QByteArray(R"({\rtf1\trowd\cellx1\intbl A{\footnote\pard N}\cell B\cell\row\pard after})")
        << "|A|B|after\nN";
    // A table inside a note is shown within the note.
    QTest::newRow("table in a note") << QByteArray(R"({\rtf1 a{\footnote n\par\trowd\cellx1\intbl C\cell\row}b})")
                                     << "ab\nn|C|";
    // A header nested in a note is skipped, as is a note in a header or in hidden text.
    QTest::newRow("header inside a note skipped") << QByteArray(R"({\rtf1 a{\footnote n{\header h}}b})") << "ab\nn";
    QTest::newRow("note inside a header skipped") << QByteArray(R"({\rtf1{\header h{\footnote n}}b})") << "h\nb";
    QTest::newRow("hidden note skipped") << QByteArray(R"({\rtf1 a{\v{\footnote n}}b})") << "ab";
    // The shape's \shptxt shows in place, its \shprslt is skipped, and property values under \sp
    // are not text.
    QTest::newRow("text box in place, its result skipped")
        << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fillColor}{\sv 255}}{\shptxt box}}{\shprslt box}}b})")
        << "aboxb";
    // A shape with no \shptxt falls back to its \shprslt text.
    QTest::newRow("shape without text shows its result")
        << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 1}}}{\shprslt shown}}b})") << "ashownb";
    // Only the inner shape's text shows; the empty shape adds nothing and the group's \shprslt is
    // skipped.
    QTest::newRow("text boxes in a shape group")
        << QByteArray(R"({\rtf1{\shpgrp{\*\shpinst{\shp{\*\shpinst{\shptxt one}}}{\shp{\*\shpinst}}})"
                      R"({\shprslt one}}b})")
        << "oneb";
}

void RtfReaderTest::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);

    // Besides the text, each of these rows must read to completion, as result.result.complete
    // reports.
    const Read result = read(rtf);
    QCOMPARE(shownText(*result.document), expected);
    QVERIFY(result.result.complete);
}

// \ansicpg, \pc, \pca and \mac choose the code page that both \'hh escapes and raw high bytes
// decode with.
void RtfReaderTest::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Without \ansicpg the reader uses 1252, where \'80 is the euro sign.
    QTest::newRow("1252 by default") << QByteArray(R"({\rtf1\ansi caf\'e9 \'80})") << "café €";
    QTest::newRow("1250") << QByteArray(R"({\rtf1\ansicpg1250 \'b9\'9a})") << "ąš";
    QTest::newRow("1251") << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})") << "Привет";
    QTest::newRow("1253") << QByteArray(R"({\rtf1\ansicpg1253 \'e1\'e2\'e3})") << "αβγ";
    QTest::newRow("1254") << QByteArray(R"({\rtf1\ansicpg1254 \'f0})") << "ğ";
    QTest::newRow("1255") << QByteArray(R"({\rtf1\ansicpg1255 \'e0})") << "א";
    QTest::newRow("1256") << QByteArray(R"({\rtf1\ansicpg1256 \'c7})") << "ا";
    QTest::newRow("1257") << QByteArray(R"({\rtf1\ansicpg1257 \'e0})") << "ą";
    QTest::newRow("1258") << QByteArray(R"({\rtf1\ansicpg1258 \'e0})") << "à";
    // \pc and \pca choose different pages, so the same bytes \'82\'d5 read differently in this row
    // and the next.
    QTest::newRow("437") << QByteArray(R"({\rtf1\pc \'82\'d5})") << "é╒";
    QTest::newRow("850") << QByteArray(R"({\rtf1\pca \'82\'d5})") << "éı";
    QTest::newRow("866") << QByteArray(R"({\rtf1\ansicpg866 \'8f\'e0\'a8})") << "При";
    QTest::newRow("874") << QByteArray(R"({\rtf1\ansicpg874 \'a1})") << "ก";
    QTest::newRow("Mac Roman") << QByteArray(R"({\rtf1\mac \'8e})") << "é";
    // Mac Japanese is double-byte: \'82\'a0 is one character, and lead \'83 takes the plain "A" as
    // its trail byte.
    QTest::newRow("Mac Japanese") << QByteArray(R"({\rtf1\mac\ansicpg10001 \'82\'a0\'83A})") << "あア";
    // \fcharset78 on a font selects Mac Japanese for text in that font.
    QTest::newRow("Mac Japanese font") << QByteArray(R"({\rtf1\mac{\fonttbl{\f1\fcharset78 Osaka;}}\f1 \'82\'a0})")
                                       << "あ";
    // Under 65001 the escapes are UTF-8 bytes: \'c3\'a9 joins into é.
    QTest::newRow("UTF-8") << QByteArray(R"({\rtf1\ansicpg65001 \'c3\'a9!})") << "é!";
    // An unknown code page falls back to 1252.
    QTest::newRow("unknown reads as 1252") << QByteArray(R"({\rtf1\ansicpg12345 \'e9})") << "é";
    // Raw bytes above 0x7F in the text decode with the same page as escapes.
    QTest::newRow("literal high bytes") << QByteArray("{\\rtf1\\ansicpg1251 \xcf\xf0\xe8}") << "При";

    // The lead byte may be escaped while the trail is escaped or plain, and a plain lead takes a
    // plain trail.
    QTest::newRow("932 in two escapes") << QByteArray(R"({\rtf1\ansicpg932 \'82\'a0\'82\'a2})") << "あい";
    QTest::newRow("932 escaped lead, plain trail") << QByteArray(R"({\rtf1\ansicpg932 \'83A})") << "ア";
    QTest::newRow("932 plain bytes") << QByteArray("{\\rtf1\\ansicpg932 \x82\xa0x}") << "あx";
    QTest::newRow("932 single-byte katakana") << QByteArray(R"({\rtf1\ansicpg932 \'b1})") << "ｱ";
    // A lead byte cut off by a control word becomes U+FFFD, and \par still acts.
    QTest::newRow("932 lead cut by a control word") << QByteArray(R"({\rtf1\ansicpg932 \'82\par x})") << "\ufffd\nx";
    // \'20 is not taken as a trail byte: the lead becomes U+FFFD and the space is kept.
    QTest::newRow("932 lead before a space") << QByteArray(R"({\rtf1\ansicpg932 \'82\'20x})") << "\ufffd x";
    QTest::newRow("936") << QByteArray(R"({\rtf1\ansicpg936 \'c4\'e3\'ba\'c3})") << "你好";
    QTest::newRow("949") << QByteArray(R"({\rtf1\ansicpg949 \'b0\'a1})") << "가";
    QTest::newRow("950") << QByteArray(R"({\rtf1\ansicpg950 \'a4\'40})") << "一";

    // A font's \fcharset overrides the document page: \'e9 is é in f0 but й in f1.
    QTest::newRow("font charset over the document")
        << QByteArray(R"({\rtf1\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f0\'e9\f1\'e9})") << "éй";
    QTest::newRow("charset 128") << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset128 Mincho;}}\f0\'82\'a0})") << "あ";
    // \fcharset0 does not force Western; the text follows the document's 1251.
    QTest::newRow("charset 0 follows the document")
        << QByteArray(R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0\'e9})") << "й";
    // \cpg on a font sets its code page directly.
    QTest::newRow("font \\cpg") << QByteArray(R"({\rtf1{\fonttbl{\f0\cpg1253 X;}}\f0\'e1})") << "α";
    // \deff1 makes f1's Greek charset apply before any \f and again after \plain, while \f0 gives
    // Western á.
    QTest::newRow("default font's charset")
        << QByteArray(R"({\rtf1\deff1{\fonttbl{\f0 A;}{\f1\fcharset161 G;}}\'e1{\f0\'e1}\plain\'e1})") << "αáα";

    // A font table shared by the rows that follow; the outer group stays open, and each row
    // appends its text and the closing brace.
    const QByteArray symbolFonts =
        R"({\rtf1{\fonttbl{\f0 Times;}{\f1\fcharset2 Symbol;}{\f2\fnil Symbol;}{\f3\fcharset2 Wingdings;})"
        R"({\f4\fcharset2 Dingbats;}})";
    QTest::newRow("Symbol bullet") << symbolFonts + R"(\f1\'b7\f0\'b7})"
                                   << "•·";
    // f2 is not marked as a symbol charset but is named Symbol, so plain letters read as Greek:
    // "abg" gives αβγ.
    QTest::newRow("Symbol by name, plain letters") << symbolFonts + R"(\f2 abg\'b9\'a5})"
                                                   << "αβγ≠∞";
    QTest::newRow("Symbol as private-use \\u") << symbolFonts + R"(\f1\u-3913\'b7 x\f0\u-3913?})"
                                               << "• ξ\uf0b7";
    QTest::newRow("Wingdings") << symbolFonts + R"(\f3\'a7\'d8\'fclqv\'a8})"
                               << "▪➢✓●❑❖◻";
    // This mapping lies outside the BMP, so one byte gives a surrogate pair.
    QTest::newRow("Wingdings outside the BMP") << symbolFonts + R"(\f3 1})"
                                               << "\U0001F4C2";
    // A Wingdings byte with no mapping shows as the byte's own character.
    QTest::newRow("Wingdings without an equivalent") << symbolFonts + R"(\f3\'27})"
                                                     << "'";
    // Another font with \fcharset2 maps like Symbol: "p" gives π.
    QTest::newRow("other symbol charset fonts as Symbol") << symbolFonts + R"(\f4 p})"
                                                          << "π";
}

void RtfReaderTest::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);

    // Unlike text(), only the shown text is compared here.
    QCOMPARE(shownText(*read(rtf).document), expected);
}

// A font's bytes read the same in RTF as in a metafile, whose text records
// decode them by the font's character set (CodePageDecoders::decodeCharset).
void RtfReaderTest::fontCharsetsAsMetafilesReadThem_data()
{
    // charset is the \fcharset number written into the font table; bytes are the raw bytes to
    // decode.
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Western") << 0 << QByteArray("\xe9\x80") << QStringLiteral(u"é€");
    // 0x81 has no character in Western, so it shows as U+FFFD.
    QTest::newRow("a code Western leaves out") << 0 << QByteArray("\x81") << QStringLiteral(u"\ufffd");
    QTest::newRow("Mac Roman") << 77 << QByteArray("\xe9") << QStringLiteral(u"È");
    QTest::newRow("Shift-JIS") << 128 << QByteArray("\x82\xa0") << QStringLiteral(u"あ");
    // A lone lead byte at the end becomes U+FFFD.
    QTest::newRow("Shift-JIS cut short") << 128 << QByteArray("\x82") << QStringLiteral(u"\ufffd");
    QTest::newRow("Johab") << 130 << QByteArray("\x88\x61") << QStringLiteral(u"가");
    QTest::newRow("Greek") << 161 << QByteArray("\xe9") << QStringLiteral(u"ι");
    QTest::newRow("Cyrillic") << 204 << QByteArray("\xc0") << QStringLiteral(u"А");
    QTest::newRow("PC 437") << 254 << QByteArray("\x9b") << QStringLiteral(u"¢");
    // Charsets 254 and 255 read the same byte 0x9B as different characters.
    QTest::newRow("OEM") << 255 << QByteArray("\x9b") << QStringLiteral(u"ø");
}

void RtfReaderTest::fontCharsetsAsMetafilesReadThem()
{
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    // Builds a document with one font of the row's charset and each byte as a two-digit hex
    // escape, so 0xE9 becomes "\'e9" and 0x0A is padded to "\'0a".
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset" + QByteArray::number(charset) + " X;}}\\f0 ";
    for (const char byte : bytes)
        rtf += "\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
    rtf += '}';
    QCOMPARE(shownText(*read(rtf).document), expected);
    // The same bytes given straight to decodeCharset must match the reader, which ties the two
    // paths together.
    QCOMPARE(CodePageDecoders().decodeCharset(bytes, charset), expected);
}

// Each row names a word in the fixed document of characterFormats and gives the expected
// description of that word's character format.
void RtfReaderTest::characterFormats_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "plain"
                           << "Times 12pt";
    QTest::newRow("bold") << "bold"
                          << "bold Times 12pt";
    QTest::newRow("italic") << "italic"
                            << "italic Times 12pt";
    QTest::newRow("underline") << "under"
                               << "underline Times 12pt";
    // Double underline is expected to show as a plain underline.
    QTest::newRow("double underline") << "double"
                                      << "underline Times 12pt";
    QTest::newRow("underline none") << "none"
                                    << "Times 12pt";
    QTest::newRow("strike") << "struck"
                            << "strike Times 12pt";
    QTest::newRow("font") << "arial"
                          << "Arial 12pt";
    // \fs counts half-points, so \fs36 is 18pt.
    QTest::newRow("size") << "large"
                          << "Times 18pt";
    // The colour table's entry 0 is empty, so \cf1 is red, entry 2 blue and entry 3 green; \cf0
    // gives no colour.
    QTest::newRow("colour") << "red"
                            << "Times 12pt on #ff0000";
    QTest::newRow("automatic colour") << "auto"
                                      << "Times 12pt";
    QTest::newRow("shading") << "shaded"
                             << "Times 12pt over #0000ff";
    QTest::newRow("highlight") << "marked"
                               << "Times 12pt over #008000";
    QTest::newRow("superscript") << "up"
                                 << "super Times 12pt";
    QTest::newRow("subscript") << "down"
                               << "sub Times 12pt";
    QTest::newRow("no super or sub") << "level"
                                     << "Times 12pt";
    // The rows expect super- and subscript at \fs2 or \fs1 to show at 1.5pt, while plain \fs2
    // stays at 1pt.
    QTest::newRow("superscript of 1 pt") << "tinyup"
                                         << "super Times 1.5pt";
    QTest::newRow("subscript of half a point") << "tinydown"
                                               << "sub Times 1.5pt";
    QTest::newRow("1 pt, neither super nor sub") << "minute"
                                                 << "Times 1pt";
    QTest::newRow("outer formats") << "outer"
                                   << "bold italic underline Times 12pt";
    // \plain inside the group drops them back to the default font f0 at 12pt.
    QTest::newRow("plain resets") << "reset"
                                  << "Times 12pt";
    QTest::newRow("all caps") << "capital"
                              << "caps Times 12pt";
    QTest::newRow("small caps") << "small"
                                << "small-caps Times 12pt";
    QTest::newRow("caps off") << "lower"
                              << "Times 12pt";
    // After the group ends, \b0 turns only bold off, and italic and underline remain.
    QTest::newRow("group end restores") << "after"
                                        << "italic underline Times 12pt";
}

void RtfReaderTest::characterFormats()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);

    // \deff0 makes Times the default font; every row's word appears once in this text.
    const Read result = read(R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times;}{\f1\fswiss\fprq2 Arial;}}
{\colortbl;\red255\green0\blue0;\red0\green0\blue255;\red0\green128\blue0;}
plain {\b bold} {\i italic} {\ul under}{\uldb double}{\ul\ulnone none} {\strike struck} {\f1 arial} {\fs36 large}
{\cf1 red} {\cf0 auto} {\cb2 shaded} {\highlight3 marked} {\super up} {\sub down}{\super\nosupersub level}
{\fs2\super tinyup} {\fs1\sub tinydown} {\fs2 minute}
{\caps capital} {\scaps small} {\caps\caps0 lower}
\b\i\ul outer{\plain reset}\b0 after})");
    QCOMPARE(describe(formatOf(*result.document, word)), expected);
}

void RtfReaderTest::fontNameInItsCodePage()
{
    const Read result = read(R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}{\f1 \u26085?X;}}\f0 a\f1 b})");
    QCOMPARE(formatOf(*result.document, "a").fontFamilies().toStringList(), QStringList{"Ариал"});
    QCOMPARE(formatOf(*result.document, "b").fontFamilies().toStringList(), QStringList{"日X"});
}

// Twips divide by 15: \li300 gives 20, \ri150 gives 10, \fi-225 gives -15, \sb120 gives 8 and
// \sa60 gives 4.
void RtfReaderTest::paragraphFormats_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("expected");

    QTest::newRow("left") << "left"
                          << "";
    QTest::newRow("centred") << "centred"
                             << "centre";
    QTest::newRow("right") << "right"
                           << "right";
    // 15 twips a pixel.
    QTest::newRow("indents and spacing") << "justified"
                                         << "justify left 20 right 10 indent -15 top 8 bottom 4";
    // \pard inside a group applies only there; when the group closes, "restored" gets the
    // justified settings back.
    QTest::newRow("inner group") << "inner"
                                 << "right";
    QTest::newRow("restored after the group") << "restored"
                                              << "justify left 20 right 10 indent -15 top 8 bottom 4";
    // \qc given after the text but before \par still applies to the whole paragraph.
    QTest::newRow("format at the paragraph's end") << "late"
                                                   << "centre";
    QTest::newRow("pard resets") << "plain"
                                 << "";
    // The final paragraph, with no \par, keeps its formatting.
    QTest::newRow("last paragraph") << "last"
                                    << "centre";
}

void RtfReaderTest::paragraphFormats()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, expected);

    const Read result = read(R"({\rtf1 left\par\pard\qc centred\par\pard\qr right\par
\qj\li300\ri150\fi-225\sb120\sa60 justified\par{\pard\qr inner\par}restored\par\pard late\qc\par\pard plain\par
\qc last})");
    const QTextDocument &document = *result.document;
    // The word's index in shownText is used as a document position to find its block, so this
    // relies on the two counting alike for plain paragraphs.
    const QTextBlock block = document.findBlock(int(shownText(document).indexOf(paragraph)));
    QCOMPARE(block.text(), paragraph);
    QCOMPARE(describe(block.blockFormat()), expected);
}

// Header and footer text is expected smaller and grey: 10pt in the header shows as 8.5pt and the
// default 12pt in the footer as 10.2pt (0.85 of each), while the note keeps its 10pt.
void RtfReaderTest::headersAndFootersQuieter()
{
    const Read result = read(R"({\rtf1{\header\fs20 head}{\footer\cf1 foot}{\footnote\fs20 note}\fs20 body})");
    const QTextDocument &document = *result.document;
    QCOMPARE(describe(formatOf(document, "body")), "10pt");
    QCOMPARE(describe(formatOf(document, "note")), "10pt");
    QCOMPARE(describe(formatOf(document, "head")), "8.5pt on #707070");
    QCOMPARE(describe(formatOf(document, "foot")), "10.2pt on #707070");
}

// Widths are \cellx differences in twips divided by 15: 1000 twips gives 66.67, and a cell with no
// definition gives "*".
void RtfReaderTest::tables_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("expected"); // one entry a table, those inside cells after theirs
    QTest::addColumn<QString>("widths");       // of the first table

    QTest::newRow("two by two") << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000\intbl A1\cell B1\cell\row
\trowd\cellx1000\cellx2000\intbl A2\cell B2\cell\row\pard})")
                                << QStringList{"A1|B1;A2|B2"} << "66.67 66.67";
    QTest::newRow("row definition after the cells")
        << QByteArray(R"({\rtf1\pard\intbl A1\cell B1\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}
\pard\intbl A2\cell B2\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}\pard after})")
        << QStringList{"A1|B1;A2|B2"} << "66.67 66.67";
    QTest::newRow("without \\intbl") << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000 A\cell B\cell\row\pard x})")
                                     << QStringList{"A|B"} << "66.67 66.67";
    // The two cells without a \cellx still become columns, with "*" as their width.
    QTest::newRow("more cells than defined") << QByteArray(R"({\rtf1\trowd\cellx1000\intbl A\cell B\cell C\cell\row})")
                                             << QStringList{"A|B|C"} << "66.67 * *";
    // With no \cellx at all there are no widths, so the string is empty.
    QTest::newRow("no cell defined") << QByteArray(R"({\rtf1\intbl A\cell B\cell\row})") << QStringList{"A|B"} << "";
    // A row shorter than the table leaves an empty cell, shown as "C|".
    QTest::newRow("short row") << QByteArray(R"({\rtf1\trowd\cellx1\cellx2\intbl A\cell B\cell\row
\trowd\cellx1\intbl C\cell\row})")
                               << QStringList{"A|B;C|"} << "0.06667 0.06667";
    // \cellx1 is 1/15 of a pixel, about 0.06667.
    QTest::newRow("empty cells") << QByteArray(R"({\rtf1\trowd\cellx1\cellx2\intbl\cell\cell\row})") << QStringList{"|"}
                                 << "0.06667 0.06667";
    // Paragraphs within one cell are joined by "/" in the expected text.
    QTest::newRow("paragraphs in a cell")
        << QByteArray(R"({\rtf1\trowd\cellx1\intbl one\par two\cell\row})") << QStringList{"one/two"} << "0.06667";
    QTest::newRow("two tables") << QByteArray(R"({\rtf1\trowd\cellx1\intbl A\cell\row\pard between\par
\trowd\cellx1\intbl B\cell\row})")
                                << QStringList{"A", "B"} << "0.06667";
    // The first cell starts at \trleft: 1392 - (-108) = 1500 twips, which is 100.
    QTest::newRow("row's left edge") << QByteArray(R"({\rtf1\trowd\trgaph108\trleft-108\cellx1392\intbl A\cell\row})")
                                     << QStringList{"A"} << "100";
    // The second row's first cell ends at 3000, spanning the first row's edges at 1500 and 3000,
    // so it covers two columns, marked "<".
    QTest::newRow("cell across two columns") << QByteArray(R"({\rtf1\trowd\cellx1500\cellx3000\cellx4500
\intbl H1\cell H2\cell H3\cell\row\trowd\cellx3000\cellx4500\intbl wide\cell under H3\cell\row})")
                                             << QStringList{"H1|H2|H3;wide|<|under H3"} << "100 100 100";
    // Columns come from the edges of all rows together (1500, 3000, 4500), so A spans two columns
    // and C spans three.
    QTest::newRow("edge between two the table has") << QByteArray(R"({\rtf1\trowd\cellx3000\cellx4500
\intbl A\cell B\cell\row\trowd\cellx4500\intbl C\cell\row\trowd\cellx1500\cellx3000\cellx4500
\intbl D\cell E\cell F\cell\row})") << QStringList{"A|<|B;C|<|<;D|E|F"}
                                                    << "100 100 100";
    // Text in a cell marked \clmrg joins the cell it continues, giving "D d".
    QTest::newRow("\\clmgf, \\clmrg") << QByteArray(R"({\rtf1\trowd\clmgf\cellx1500\clmrg\cellx3000\cellx4500
\intbl A\cell\cell C\cell\row\trowd\clmgf\cellx1500\clmrg\cellx3000\cellx4500\intbl D\cell d\cell F\cell\row})")
                                      << QStringList{"A|<|C;D d|<|F"} << "100 100 100";
    // A continued cell with text keeps it, where the source map has it.
    QTest::newRow("\\clvmgf, \\clvmrg") << QByteArray(R"({\rtf1\trowd\clvmgf\cellx1500\cellx3000\intbl A\cell B\cell\row
\trowd\clvmrg\cellx1500\cellx3000\intbl\cell D\cell\row\trowd\clvmrg\cellx1500\cellx3000\intbl a\cell F\cell\row})")
                                        << QStringList{"A|B;^|D;a|F"} << "100 100";
    // Merge marks with nothing to merge into are ignored.
    QTest::newRow("merges past the table's edges") << QByteArray(R"({\rtf1\trowd\clmrg\cellx1500\clvmrg\cellx3000
\intbl A\cell B\cell\row})") << QStringList{"A|B"} << "100 100";
    // \itap2 cells form an inner table inside the outer cell and listed after it; the
    // \nonesttables text is skipped, and 4500 twips gives a width of 300.
    QTest::newRow("nested table") << QByteArray(R"({\rtf1\trowd\cellx4500\pard\intbl\itap2 X\nestcell Y\nestcell
{\*\nesttableprops\trowd\cellx1500\cellx3000\nestrow}{\nonesttables X Y\par}
\pard\intbl\itap2 Z\nestcell\nestcell{\*\nesttableprops\trowd\cellx1500\cellx3000\nestrow}
\pard\intbl\itap1 after\cell\row\pard outside})")
                                  << QStringList{"|X|Y|Z||after", "X|Y;Z|"} << "300";
    // Tables are kept three deep; the fourth level is flattened into text, its cells ending in
    // tabs and its row in U+2028.
    QTest::newRow("three deep, the fourth as text")
        << QByteArray(R"({\rtf1\trowd\cellx4500\pard\intbl\itap2 two\nestcell\pard\intbl\itap3 three\nestcell
\pard\intbl\itap4 a\nestcell b\nestcell{\*\nesttableprops\trowd\cellx1\nestrow}
\pard\intbl\itap3\nestcell{\*\nesttableprops\trowd\cellx1\nestrow}
\pard\intbl\itap2\nestcell{\*\nesttableprops\trowd\cellx1\nestrow}\pard\intbl\itap1\cell\row})")
        << QStringList{"|two||three|a\tb\t\u2028||", "two||three|a\tb\t\u2028|", "three|a\tb\t\u2028"} << "300";
    // \nestcell without \itap flattens in the same way.
    QTest::newRow("nested table flattened") << QByteArray(
        R"({\rtf1\trowd\cellx1\intbl A\nestcell B\nestcell{\*\nesttableprops\trowd\cellx1}\nestrow\cell\row})")
                                            << QStringList{"A\tB\t\u2028"} << "0.06667";
}

// Cell texts of every table in tablesOf's order, against the first table's column widths; every
// row has at least one table, so first() is valid.
void RtfReaderTest::tables()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QFETCH(QString, widths);

    const Read result = read(rtf);
    const QList<QTextTable *> found = tablesOf(*result.document);
    QStringList texts;
    for (const QTextTable *table : found)
        texts << cellTexts(*table);
    QCOMPARE(texts, expected);
    QCOMPARE(columnWidths(*found.first()), widths);
}

// A table opens at the end of the paragraph before it, whose break the
// table's mark takes: no empty paragraph comes between.
void RtfReaderTest::textAroundTables()
{
    // One table between two paragraphs: shown text, first block and table count.
    const Read result = read(R"({\rtf1 before\par\trowd\cellx1000\cellx2000\intbl A1\cell B1\cell\row
\trowd\cellx1000\cellx2000\intbl A2\cell B2\cell\row\pard after})");
    QCOMPARE(shownText(*result.document), "before|A1|B1|A2|B2|after");
    QCOMPARE(result.document->firstBlock().text(), "before");
    QCOMPARE(tablesOf(*result.document).size(), 1);
}

// An invalid imageSize means the row expects no picture, only "ab".
void RtfReaderTest::pictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("imageSize"); // invalid: no picture shown
    QTest::addColumn<QSizeF>("shownSize");

    const QByteArray jpegHex = imageBytes(redImage(), "JPEG").toHex();
    const QByteArray png = imageBytes(redImage(), "PNG");
    const QSize size(4, 3);
    QTest::newRow("PNG") << "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3 " + pngHex() + "}b}" << size << QSizeF(4, 3);
    // Line breaks inside the hex data are skipped.
    QTest::newRow("JPEG") << "{\\rtf1 a{\\pict\\jpegblip\n" + jpegHex + "\n}b}" << size << QSizeF(4, 3);
    // Goal sizes are in twips: 150 gives 10 and 300 gives 20.
    QTest::newRow("shown size in twips") << "{\\rtf1 a{\\pict\\pngblip\\picwgoal150\\pichgoal300 " + pngHex() + "}b}"
                                         << size << QSizeF(10, 20);
    // Scale percentages apply to the goal size: 10 × 50% = 5 and 20 × 200% = 40.
    QTest::newRow("scaled") << "{\\rtf1 a{\\pict\\pngblip\\picwgoal150\\pichgoal300\\picscalex50\\picscaley200 "
            + pngHex()
            + "}b}" << size << QSizeF(5, 40);
    // \bin carries the PNG as raw bytes, with the count from png.size().
    QTest::newRow("binary data") << "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png
            + "}b}" << size << QSizeF(4, 3);
    // The \shppict picture shows and the \nonshppict metafile is skipped.
    QTest::newRow("shape picture, not its alternative")
        << "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + pngHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}" << size
        << QSizeF(4, 3);
    // Metafiles, damaged images, hidden pictures and a picture nested in a picture all show
    // nothing.
    QTest::newRow("metafile skipped") << QByteArray(R"({\rtf1 a{\pict\wmetafile8\picw4 0102}b})") << QSize()
                                      << QSizeF();
    QTest::newRow("damaged PNG") << QByteArray(R"({\rtf1 a{\pict\pngblip 89504e470d0a1a0a0000}b})") << QSize()
                                 << QSizeF();
    QTest::newRow("hidden") << "{\\rtf1 a{\\v{\\pict\\pngblip " + pngHex() + "}}b}" << QSize() << QSizeF();
    QTest::newRow("picture in a picture")
        << "{\\rtf1 a{\\pict\\pngblip{\\pict\\pngblip " + pngHex() + "}}b}" << QSize() << QSizeF();
}

void RtfReaderTest::pictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, imageSize);
    QFETCH(QSizeF, shownSize);

    const Read result = read(rtf);
    const QTextDocument &document = *result.document;
    if (!imageSize.isValid()) {
        QCOMPARE(shownText(document), "ab");
        return;
    }
    // U+FFFC stands for the image in the text.
    QCOMPARE(shownText(document), "a\ufffcb");
    const QTextImageFormat format = formatOf(document, "\ufffc").toImageFormat();
    QVERIFY(format.isValid());
    QCOMPARE(QSizeF(format.width(), format.height()), shownSize);
    // The image comes from the document's resources under the image format's name.
    const QImage image = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(image.size(), imageSize);
    // JPEG may shift the colour slightly, so only a strong red is required.
    QVERIFY(QColor(image.pixel(1, 1)).red() > 240); // JPEG is lossy
}

// Offsets point into sourceMapFile; `at` returns the first match plus delta, and expected is how
// the text from the mapped position must begin.
void RtfReaderTest::sourceMap_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("expected"); // the document's text from the position found

    const QByteArray &file = sourceMapFile;
    const auto at = [&file](const char *text, qint64 delta = 0) { return file.indexOf(text) + delta; };
    QTest::newRow("start of the file") << qint64(0) << "Hello";
    QTest::newRow("inside the font table") << at("Arial") << "Hello";
    QTest::newRow("plain character") << at("world") << "world";
    QTest::newRow("within plain text") << at("world", 2) << "rld";
    QTest::newRow("control word") << at("\\b world") << "world";
    QTest::newRow("inside a control word") << at("\\b0", 2) << " caf";
    QTest::newRow("its space") << at("\\b0 ", 3) << " caf";
    QTest::newRow("\\'hh") << at("\\'e9") << "é na";
    QTest::newRow("inside \\'hh") << at("\\'e9", 2) << " na";
    QTest::newRow("\\u") << at("\\u239") << "ïve";
    QTest::newRow("inside \\u") << at("\\u239", 3) << "ve";
    QTest::newRow("fallback of \\u") << at("?ve") << "ve";
    QTest::newRow("\\par") << at("\\par\n") << "next";
    QTest::newRow("skipped destination") << at("hidden") << "next";
    QTest::newRow("surrogate pair") << at("\\u-10179") << "\U0001F600 end";
    QTest::newRow("second half of a pair") << at("\\u-8704") << " end";
    QTest::newRow("table definition") << at("\\trowd") << "A1";
    QTest::newRow("cell") << at("B1") << "B1";
    QTest::newRow("after the table") << at("\\row") << "last";
    // One past "t" is the closing brace, which maps to the end of the document.
    QTest::newRow("closing brace") << at("t}", 1) << "";
    QTest::newRow("past the end") << qint64(file.size() + 10) << "";
}

// A match in a header or a note is shown there, one in the body after
// them still in the body, one in a table inside a cell or after merged
// cells in that table.
void RtfReaderTest::partsInTheSourceMap_data()
{
    // Each row is one word found in the file below.
    QTest::addColumn<QString>("word");

    for (const char *word :
         {"Letterhead", "before", "remark", "after", "box", "page", "again", "inner", "outer", "below", "kept"})
        QTest::newRow(word) << word;
}

void RtfReaderTest::partsInTheSourceMap()
{
    QFETCH(QString, word);

    const QByteArray file = R"({\rtf1{\header\pard Letterhead\par}\pard before{\super\chftn})"
                            R"({\footnote\pard{\super\chftn} the remark}{\shp{\*\shpinst{\shptxt box}}} after\par)"
                            R"({\footer\pard page}again\par\trowd\cellx3000\pard\intbl\itap2 inner\nestcell)"
                            R"({\*\nesttableprops\trowd\cellx1000\nestrow}\pard\intbl\itap1 outer\cell\row)"
                            R"(\trowd\clvmgf\cellx1000\cellx2000 top\cell right\cell\row)"
                            R"(\trowd\clvmrg\cellx1000\cellx2000\cell below\cell\row)"
                            R"(\trowd\clvmrg\cellx1000\cellx2000 kept\cell end\cell\row})";
    const Read result = read(file);
    const QString text = shownText(*result.document);
    // The word's first byte offset in the file must map to where the word first appears in the
    // shown text.
    const int position = result.result.document.sources().documentPositionAt(file.indexOf(word.toLatin1()));
    QVERIFY2(text.mid(position).startsWith(word), qPrintable(text.mid(position)));
    QCOMPARE(position, text.indexOf(word));
}

// An empty expectation requires the last position, characterCount() - 1, since a QTextDocument
// counts a final paragraph separator.
void RtfReaderTest::sourceMap()
{
    QFETCH(qint64, offset);
    QFETCH(QString, expected);

    const Read result = read(sourceMapFile);
    const int position = result.result.document.sources().documentPositionAt(offset);
    const QString text = shownText(*result.document);
    QVERIFY2(text.mid(position).startsWith(expected), qPrintable(text.mid(position)));
    if (expected.isEmpty())
        QCOMPARE(position, result.document->characterCount() - 1);
}

// sources gives, for each shown character, the byte offset it comes from, or -1 when it comes from
// no place in the file.
void RtfReaderTest::sourcesAtEveryOffset_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("sources"); // where each character comes from; -1 for a break

    const QByteArray escaped = R"({\rtf1\ansicpg1251 \'cf\'f0\'e8 \u1084?\u1080?\u1088? x})";
    // The space after \'e8 sits 4 bytes past its start, and the space after the last "?" one past
    // it.
    QTest::newRow("escaped words") << escaped << "При мир x"
                                   << QList<qsizetype>{escaped.indexOf("\\'cf"),   escaped.indexOf("\\'f0"),
                                                       escaped.indexOf("\\'e8"),   escaped.indexOf("\\'e8") + 4,
                                                       escaped.indexOf("\\u1084"), escaped.indexOf("\\u1080"),
                                                       escaped.indexOf("\\u1088"), escaped.indexOf("? x") + 1,
                                                       escaped.indexOf("x}")};
    // A double-byte character comes from its lead byte, plain or escaped.
    const QByteArray doubleByte = "{\\rtf1\\ansicpg932 \x82\xa0\\'82\\'a2\\'83"
                                  "A!}";
    QTest::newRow("double-byte characters") << doubleByte << "あいア!"
                                            << QList<qsizetype>{doubleByte.indexOf('\x82'), doubleByte.indexOf("\\'82"),
                                                                doubleByte.indexOf("\\'83"), doubleByte.indexOf('!')};
    // The notes come after the body: positions are not in the file's order.
    const QByteArray note = R"({\rtf1 ab{\footnote xy}cd\par})";
    // The break between body and note comes from no byte, so its source is -1.
    QTest::newRow("a footnote")
        << note << "abcd\nxy"
        << QList<qsizetype>{note.indexOf("ab"), note.indexOf("b{"), note.indexOf("cd"), note.indexOf("d\\"), -1,
                            note.indexOf("xy"), note.indexOf("y}")};
    // A list's number comes from no place in the file.
    const QByteArray numbered = R"({\rtf1{\*\pn\pnlvlbody{\pntxta .}}ab})";
    QTest::newRow("numbered paragraph") << numbered << "1.\tab"
                                        << QList<qsizetype>{-1, -1, -1, numbered.indexOf("ab"), numbered.indexOf("b}")};
    const QByteArray words = R"({\rtf1 ab\tab c\emdash{\b d}})";
    QTest::newRow("control words") << words << "ab\tc—d"
                                   << QList<qsizetype>{words.indexOf("ab"),       words.indexOf("b\\"),
                                                       words.indexOf("\\tab"),    words.indexOf("c\\"),
                                                       words.indexOf("\\emdash"), words.indexOf("d}")};
}

// For every offset, the position found is that of the character that comes
// from the nearest place there or later.
void RtfReaderTest::sourcesAtEveryOffset()
{
    // For each offset the expected position is that of the character whose source is the smallest
    // not below the offset; -1 never qualifies. In "a footnote", offset 9 (the footnote's brace)
    // gives source 20 and position 5, the note's "x", and past the last source it is the end,
    // characterCount() - 1.
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, sources);

    const Read result = read(file);
    QCOMPARE(shownText(*result.document), text);
    for (qsizetype offset = 0; offset <= file.size(); ++offset) {
        int expected = result.document->characterCount() - 1;
        qsizetype nearest = file.size() + 1;
        for (qsizetype position = 0; position < sources.size(); ++position) {
            if (sources[position] >= offset && sources[position] < nearest) {
                nearest = sources[position];
                expected = int(position);
            }
        }
        QVERIFY2(result.result.document.sources().documentPositionAt(offset) == expected,
                 qPrintable(QStringLiteral("offset %1").arg(offset)));
    }
}

// step is the largest chunk a read hands over; steps 4095 and 4097 lie one below and one above
// 4096.
void RtfReaderTest::readsTheSameInChunks_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("step"); // bytes a read gives
    QImage noise(120, 90, QImage::Format_RGB32);
    // A fixed seed gives the same noise each run, and random pixels keep the PNG large.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000);
    }
    const QByteArray png = imageBytes(noise, "PNG");
    QByteArray paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs += "\\pard para " + QByteArray::number(i) + " {\\b bold} caf\\'e9 \\u8364? x\\par\n";
    // mid(1) drops sourceMapFile's opening brace, so its content continues inside the new outer
    // group.
    const QByteArray longFile = "{\\rtf1\\ansi " + paragraphs + sourceMapFile.mid(1);
    const QByteArray binaryPicture = "{\\rtf1 " + paragraphs + "{\\pict\\pngblip\\bin"
        + QByteArray::number(png.size()) + " " + png + "}b " + paragraphs + "}";
    // The picture must be over twice the tokenizer's lookahead, so its \bin data spans several
    // lookahead windows.
    QVERIFY(png.size() > 2 * RtfTokenizer::lookahead);
    for (const int step : {1, 1000, 4095, 4097}) {
        QTest::addRow("paragraphs and a table, %d a read", step) << longFile << step;
        QTest::addRow("binary picture, %d a read", step) << binaryPicture << step;
        // The half-length file ends inside the picture's data, so both reads must agree on how far
        // they got.
        QTest::addRow("truncated binary picture, %d a read", step) << binaryPicture.first(binaryPicture.size() / 2)
                                                                   << step;
    }
}

// A file read chunk by chunk, with tokens and the data of \\bin across the
// chunks' edges, gives the document it gives all at once.
void RtfReaderTest::readsTheSameInChunks()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, step);
    const RtfReadResult whole = readRtf(rtf);
    qsizetype offset = 0;
    // The callback copies at most step bytes into the buffer and returns the count; a 10-byte file
    // with step 4 gives 4, 4, 2 and then 0.
    const RtfReadResult chunked = readRtf([&](char *buffer, qsizetype capacity) {
        const qsizetype length = std::min<qsizetype>({qsizetype(step), capacity, rtf.size() - offset});
        std::copy_n(rtf.constData() + offset, length, buffer);
        offset += length;
        return length;
    });
    QCOMPARE(chunked.complete, whole.complete);
    QCOMPARE(chunked.document.plainText(), whole.document.plainText());
    QCOMPARE(chunked.document.itemCount(), whole.document.itemCount());
    // Every offset up to and including the size must map to the same position in both documents.
    for (qint64 at = 0; at <= rtf.size(); ++at)
        QCOMPARE(chunked.document.sources().documentPositionAt(at), whole.document.sources().documentPositionAt(at));
}

// QTEST_MAIN builds main() to run every test slot of RtfReaderTest.
QTEST_MAIN(RtfReaderTest)
