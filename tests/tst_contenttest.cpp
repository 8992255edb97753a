/*
 * Checks content search by writing sample files into one temporary directory, opening each file
 * the way the search opens listed files, and comparing a ContentTester outcome with the expected
 * answer. The find and criteria rows each run once per chunk size from chunkSizes(), so every
 * match and every character before it is also cut at a chunk end. In find mode the rows expect
 * `found` to be the 1-based character position of the first match, or 0 when there is none; in
 * criteria mode they expect 1 or 0. Other tests cover unreadable paths, stopping early in a sparse
 * terabyte, a file that grows while FileReader reads it, a sparse file past 2 GiB, and the
 * byte-search helpers checked against std::string_view::find. The only shared state is the
 * directory and a counter that gives each written file its own name.
 */
#include "Stress.h"
#include "TextSamples.h"
#include "core/search/ByteSearch.h"
#include "core/search/RarePairSearch.h"
#include "system/content/ContentTester.h"
#include "system/files/FileDescriptor.h"
#include "system/files/FileReader.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every chunk size from the smallest up to past the length of most
// contents below, so that each piece of text is cut at every place.
QList<qsizetype> chunkSizes()
{
    QList<qsizetype> sizes;
    for (qsizetype size = 4; size <= 24; ++size)
        sizes.append(size);
    // Twenty-one small sizes from 4 to 24, then the default, so the chunk size used outside the
    // tests is covered as well.
    sizes.append(ContentTester::defaultChunkSize);
    return sizes;
}

// Opens the file at `path` as the search opens listed files, never blocking,
// and tests it.
ContentOutcome testPath(ContentTester &tester, const QByteArray &path)
{
    // O_NONBLOCK lets a FIFO with no writer open at once instead of hanging. A failed open yields
    // a default outcome, and notReadable() relies on that outcome reporting the file as
    // unreadable.
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    return file.isOpen() ? tester.testFd(file.get()) : ContentOutcome{};
}

} // namespace

// Each private slot runs as one QTest case, and each slot with a matching _data slot runs once per
// row.
class TestContentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void find_data();
    void find();
    void criteria_data();
    void criteria();
    void oneTesterServesManyFiles();
    void notReadable();
    void stopsOnceTheAnswerIsKnown_data();
    void stopsOnceTheAnswerIsKnown();
    void fileThatGrowsEndsAtItsSize();
    void sparseFileBeyond2GiB_data();
    void sparseFileBeyond2GiB();
    void findBytesAgreesWithPlainSearch_data();
    void findBytesAgreesWithPlainSearch();

private:
    // Writes the bytes to a new numbered file and returns its encoded path, ready for ::open.
    QByteArray writeFile(const QByteArray &content);
    // Makes a file of `size` bytes with `start` at offset 0 and `nearEnd` at offset size - 100,
    // leaving holes in between; returns an empty path on any failure.
    QByteArray writeSparseFile(qint64 size, const QByteArray &start, const QByteArray &nearEnd);

    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir dir_;
    // Counts the files written so far; its value gives the next file its unique name.
    int files_ = 0;
};

void TestContentTest::initTestCase()
{
    // Every later test writes into this directory, so without it nothing else can run.
    QVERIFY(dir_.isValid());
}

QByteArray TestContentTest::writeFile(const QByteArray &content)
{
    const QString path = dir_.filePath(QString::number(files_++));
    QFile file(path);
    // A short write would silently change what the rows test, so it stops the whole run instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return QFile::encodeName(path);
}

QByteArray TestContentTest::writeSparseFile(qint64 size, const QByteArray &start, const QByteArray &nearEnd)
{
    const QByteArray path = QFile::encodeName(dir_.filePath(QString::number(files_++)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::ftruncate(fd, size) == 0
        && ::pwrite(fd, start.constData(), start.size(), 0) == start.size()
        && ::pwrite(fd, nearEnd.constData(), nearEnd.size(), size - 100) == nearEnd.size();
    if (fd >= 0)
        ::close(fd);
    return written ? path : QByteArray();
}

void TestContentTest::find_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<qint64>("expected");

    // Each row holds the file content, the text searched for, whether case is ignored, and the
    // expected 1-based character position.
    const auto row = [](const char *name, const QByteArray &content, const QString &needle, bool ignoreCase,
                        qint64 expected) { QTest::newRow(name) << content << needle << ignoreCase << expected; };

    // Worked case: "abc" starts at the fourth character of "xyzabc", so 4; the rows with no match
    // expect 0.
    row("after three", "xyzabc", "abc", false, 4);
    row("missing", "xyzab", "abc", false, 0);
    row("needle longer than the text", "ab", "abc", false, 0);
    row("empty file", "", "a", false, 0);
    row("first of two", "xabcabc", "abc", false, 2);
    row("whole text", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz", false, 1);
    // 'm' is the 23rd character; chunk sizes from 4 to 24 cut "mnop" at every place.
    row("across chunks", "0123456789abcdefghijklmnopqrstuvwxyz", "mnop", false, 23);
    // Every "aba" prefix fails on the next character, and the full "abac" only starts at 17 in
    // this 20-character text.
    row("partial match first", "abababababababababac", "abac", false, 17);
    row("wildcards are plain", "abc a*c", "a*c", false, 5);
    row("multibyte before", "äöü abc", "abc", false, 5);
    // Positions count characters, not bytes: ten multibyte characters put "abc" at 11.
    row("many multibyte before", "€€€€€€€€€€abc", "abc", false, 11);
    row("multibyte after an ASCII start", "0123456789ab€€cdefgh mnop", "mnop", false, 22);
    row("multibyte just before the needle", "0123456789abcdefg€mnop", "€mnop", false, 18);
    row("non-BMP before",
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
        "abc",
        "abc", false, 3);
    // A character outside the BMP counts as one, so the second one starts at 4.
    row("non-BMP needle", "x😀y😀z", "😀z", false, 4);
    row("multibyte needle", "Sie grüßen", "grüß", false, 5);
    row("multibyte needle, later", "€€€€€€ abc€ abc", "abc€", false, 8);
    row("invalid bytes one each",
        "a\xFF\x80"
        "abc",
        "abc", false, 4);
    row("cut sequence",
        "\xE2\x82"
        "xabc",
        "abc", false, 4);
    row("characters of every length and invalid bytes before",
        QStringLiteral("Größe € 😀 ").repeated(6).toUtf8() + "\xE2\x82\xFF\x80 abc", "abc", false, 66);
    row("encoded surrogate",
        "\xED\xA0\x80"
        "abc",
        "abc", false, 4);
    row("overlong",
        "\xC0\xAF"
        "abc",
        "abc", false, 3);
    row("above U+10FFFF",
        "\xF4\x90\x80\x80"
        "abc",
        "abc", false, 5);
    row("UTF-8 mark not counted",
        "\xEF\xBB\xBF"
        "xyzabc",
        "abc", false, 4);
    row("half a UTF-8 mark",
        "\xEF\xBB"
        "xyzabc",
        "abc", false, 6);
    row("UTF-16LE", utf16le(u"xyzabc"), "abc", false, 4);
    // The surrogate pair counts as one character, so "abc" starts at 2.
    row("UTF-16BE non-BMP before", utf16be(u"\U0001F600abc"), "abc", false, 2);
    row("UTF-16 lone high", utf16le(lone(0xD800) + "abc"), "abc", false, 2);
    row("UTF-16 lone low", utf16be(lone(0xDC00) + "abc"), "abc", false, 2);
    row("UTF-16 odd byte", utf16le(u"abc") + 'A', "c" + lone(0xFFFD), false, 3);
    row("UTF-16 long", utf16le(u"0123456789abcdefghijklmnopqrstuvwxyz"), "mnop", false, 23);
    // An escaped byte in the needle matches that raw byte in the text; the next row expects it not
    // to match a byte that lies inside a valid character.
    row("escaped byte in the needle",
        "ab\x80"
        "cd",
        "b" + lone(0xDC80) + "c", false, 2);
    row("escaped byte not inside a character",
        "b\xE2\x82\xAC"
        "c",
        lone(0xDC82), false, 0);

    // With case kept, rows expect 0 whenever only the case differs.
    row("case differs", "Hello", "hello", false, 0);
    row("ignore case", "Hello World", "world", true, 7);
    row("ignore case, all capitals", "HELLO", "hello", true, 1);
    row("ignore case, long ASCII", "The Quick Brown Fox Jumps Over The Lazy Dog", "lazy dog", true, 36);
    // Only letters fold: the signs beside them must match exactly, so folding them together would
    // still pass here but fail the byte-level "signs beside letters by case" row below.
    row("ignore case, letters only", "@[`{AZaz", "@[`{azaz", true, 1);
    row("ignore case, umlaut", "DIE ÄRGER", "ärger", true, 5);
    row("ignore case, Greek", "ΣΟΦΊΑ", "σοφία", true, 1);
    // "Temperature in " is fifteen characters, so the Kelvin sign, matched as k, is the 16th.
    row("ignore case, Kelvin sign",
        "Temperature in \u212A"
        "elvin",
        "kelvin", true, 16);
    // Six multibyte signs before "xyz" count as six characters, so it starts at 7.
    row("ignore case, after Kelvin signs", "\u212A\u212A\u212A\u212A\u212A\u212Axyz", "xyz", true, 7);
    row("ignore case, like Kelvin sign",
        "\u2103\u20AC\u0105\u212A"
        "xyz",
        "kxyz", true, 4);
    row("ignore case, cut Kelvin sign",
        "\xE2\x84"
        "Kxyz",
        "kxyz", true, 3);
    row("ignore case, long, like Kelvin sign", "€€€€€€ \u2103 \u0105 XYZ \u212A", "xyz k", true, 12);
    row("ignore case, capital I with dot", "İSTANBUL", "istanbul", true, 1);
    row("ignore case, cut before capital I with dot",
        "\xC4\xC4\xB0"
        "X",
        "ix", true, 2);
    row("ignore case, capital sharp s", "STRAẞE", "straße", true, 1);
    row("ignore case, non-BMP", "x\U00010400y", "\U00010428y", true, 2);
    row("ignore case, invalid bytes",
        "\xFF\xFF"
        "ABC",
        "abc", true, 3);
    row("ignore case, UTF-16BE", utf16be(u"xyzABC"), "abc", true, 4);
    row("ignore case, escaped byte",
        "AB\x80"
        "CD",
        "b" + lone(0xDC80) + "c", true, 2);
    row("ignore case, across chunks", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "mnop", true, 23);
    row("ignore case, digits found", "ORDER NO. 12345 SHIPPED", "no. 12345 s", true, 7);
    // The space inside "1234 5" breaks the digit run, so there is no match.
    row("ignore case, digits missing", "ORDER NO. 1234 5 SHIPPED", "no. 12345 s", true, 0);
    row("ignore case, digits but no match", "ORDER NO. 2345 X", "no. 2345 s", true, 0);
    row("ignore case, digits, non-ASCII", "€ GRÜSSE 2024", "grüsse 2024", true, 3);
    row("ignore case, digits after Kelvin signs", "\u212A\u212A 100 \u212A", "100 k", true, 4);

    // Needles with other characters than ASCII, found around their ASCII runs.
    row("ignore case, around an ASCII run", "xx GRÖẞE_7731 yy", "größe_7731", true, 4);
    // The run "_7731" occurs twice before the real match: six characters, then twelve for
    // "GROSSE_7731 ", put "GRÖSSE_7731" at 19.
    row("ignore case, the run alone first", "_7731 GROSSE_7731 GRÖSSE_7731", "grösse_7731", true, 19);
    row("ignore case, run at the start", "ÄRGER_ZONE", "ärger_zone", true, 1);
    row("ignore case, needle at the end", "abc Grüße_END", "grüße_end", true, 5);
    row("ignore case, Kelvin sign beside the run", "Ö\u212A_TEST", "ök_test", true, 1);
    row("ignore case, invalid bytes before",
        "\xE2\x84"
        "GRÜSSE_77",
        "grüsse_77", true, 3);
    row("ignore case, runs overlapping", "ab_ab_ab_ab_abÖ", "ab_ab_abö", true, 7);
    row("ignore case, runs overlapping far", "abcdefgh-abcdefgh-abcdefgh-abcdefgh-Ö", "abcdefgh-abcdefgh-abcdefgh-ö",
        true, 10);
    row("ignore case, mark before the run",
        "\xEF\xBB\xBF"
        "xx GRÖSSE_7731",
        "grösse_7731", true, 4);
    // 5000 single-byte dots put the needle at 5001.
    row("ignore case, far into the text", QByteArray(5000, '.') + "Größe_7731", "größe_7731", true, 5001);
    // 2000 multibyte characters, counted as one each, put the needle at 2001.
    row("ignore case, long without ASCII before", QByteArray("€").repeated(2000) + "GRÖSSE_7731", "grösse_7731", true,
        2001);
}

// Each row runs with every chunk size, so that each match and each
// character before it is also cut by a chunk end.
void TestContentTest::find()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    QFETCH(bool, ignoreCase);
    QFETCH(qint64, expected);

    // The file is written once and then read again for each chunk size.
    const QByteArray path = writeFile(content);
    for (const qsizetype chunkSize : chunkSizes()) {
        // The third field is false here and true in criteria(), matching the `criteria` column of
        // stopsOnceTheAnswerIsKnown.
        ContentTester tester({needle, ignoreCase, false}, chunkSize);
        const ContentOutcome outcome = testPath(tester, path);
        QVERIFY(outcome.readable);
        QVERIFY2(outcome.found == expected,
                 qPrintable(QString("chunk size %1: found %2").arg(chunkSize).arg(outcome.found)));
    }
}

// Each row gives a pattern that must match the whole text; the rows treat *, ?, # and bracket
// lists as wildcards.
void TestContentTest::criteria_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("expected");

    const auto row = [](const char *name, const QByteArray &content, const QString &pattern, bool ignoreCase,
                        bool expected) { QTest::newRow(name) << content << pattern << ignoreCase << expected; };

    row("whole text", "abc", "abc", false, true);
    row("longer text", "abcd", "abc", false, false);
    row("shorter text", "ab", "abc", false, false);
    row("text before", "xabc", "abc", false, false);
    row("inside", "xxabcxx", "*abc*", false, true);
    row("not inside", "xxabxcx", "*abc*", false, false);
    row("empty file, *abc*", "", "*abc*", false, false);
    row("empty file, *", "", "*", false, true);
    // "[]" matches no character, so it only fits the empty text.
    row("empty file, []", "", "[]", false, true);
    row("empty file, ?", "", "?", false, false);
    row("[] is no character", "x", "[]", false, false);
    row("prefix", "abcdef", "abc*", false, true);
    row("no prefix", "xabc", "abc*", false, false);
    row("suffix", "xxabc", "*abc", false, true);
    row("no suffix", "abcx", "*abc", false, false);
    row("long prefix and suffix", "0123456789abcdefghij", "0123456789*fghij", false, true);
    row("long suffix differs", "0123456789abcdefghij", "0123456789*fghiJ", false, false);
    row("pieces in order", "a123b456c", "a*b*c", false, true);
    row("pieces out of order", "acb", "a*b*c", false, false);
    // The prefix and suffix cannot share the middle 'b' of "aba"; "abba" gives each its own.
    row("prefix and suffix overlap", "aba", "ab*ba", false, false);
    row("prefix and suffix meet", "abba", "ab*ba", false, true);
    // Each piece takes its first place after the one before, and that still leaves room for the
    // last piece here.
    row("first place is best", "one two three two one", "*two*three*one", false, true);
    row("piece missing after", "one two three two one", "*three*two*three*", false, false);
    row("star takes line breaks", "line\n\nline\n", "*", false, true);
    row("unclosed bracket is text", "a[*", "a[*", false, true);
    row("? one character", "abc", "a?c", false, true);
    row("general, literal absent", "abc", "?x?", false, false);
    row("# digit", "5x", "#x", false, true);
    row("list then anything", "bzz", "[a-c]*", false, true);
    row("negated list", "azz", "[!a-c]*", false, false);
    row("digits across chunks", "order 12345 shipped on day 7", "order ###45*day #", false, true);
    row("general pattern fails late", "order 12345 shipped on day x", "order ###45*day #", false, false);
    row("general pattern inside", "the code is X-42-Y here", "*[A-Z]-##-?*", false, true);
    row("? a non-BMP character", "a😀b", "a?b", false, true);
    row("?? not a non-BMP character", "a😀b", "a??b", false, false);
    row("? an invalid byte",
        "a\xFF"
        "b",
        "a?b", false, true);
    row("?? a cut sequence",
        "a\xE2\x82"
        "b",
        "a??b", false, true);
    row("? not a cut sequence",
        "a\xE2\x82"
        "b",
        "a?b", false, false);
    row("UTF-8 mark",
        "\xEF\xBB\xBF"
        "abc",
        "abc", false, true);
    row("UTF-8 mark, general",
        "\xEF\xBB\xBF"
        "abc",
        "?bc", false, true);
    row("UTF-16LE", utf16le(u"abc"), "abc", false, true);
    row("UTF-16BE, general", utf16be(u"abc"), "?bc", false, true);
    row("UTF-16 non-BMP", utf16le(u"a\U0001F600b"), "a?b", false, true);
    row("escaped byte in a piece",
        "a\x80"
        "b",
        "a" + lone(0xDC80) + "b", false, true);
    row("escaped byte not inside a character",
        "b\xE2\x82\xAC"
        "c",
        "*" + lone(0xDC82) + "*", false, false);
    row("case matters", "HELLO", "h?llo", false, false);
    row("ignore case, inside", "Say HELLO there", "*hello*", true, true);
    row("ignore case, general", "HELLO", "h?llo", true, true);
    row("ignore case, Kelvin sign whole",
        "\u212A"
        "ELVIN",
        "kelvin", true, true);
    row("ignore case, Kelvin sign, general",
        "\u212A"
        "5",
        "k#", true, true);
    row("ignore case, general, non-ASCII", "GRÜSSE 5", "grüsse #", true, true);
    row("ignore case, suffix", "0123456789ABCDEFGHIJ", "*fghij", true, true);
    row("ignore case, digits in a piece", "REPORT-2024-FINAL", "report*-2024-*", true, true);
    row("ignore case, digits missing", "REPORT-2023-FINAL", "report*-2024-*", true, false);
    row("ignore case, digits, general", "REPORT-2024-FINAL", "r?port-2024-*", true, true);
}

void TestContentTest::criteria()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, pattern);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, expected);

    const QByteArray path = writeFile(content);
    for (const qsizetype chunkSize : chunkSizes()) {
        ContentTester tester({pattern, ignoreCase, true}, chunkSize);
        const ContentOutcome outcome = testPath(tester, path);
        QVERIFY(outcome.readable);
        // In criteria mode `found` is only ever expected to be 1 for a match and 0 otherwise.
        QVERIFY2(outcome.found == (expected ? 1 : 0), qPrintable(QString("chunk size %1").arg(chunkSize)));
    }
}

// A tester carries nothing from one file to the next.
void TestContentTest::oneTesterServesManyFiles()
{
    const QByteArray matching = writeFile("12 apples");
    const QByteArray cutShort = writeFile("1\xE2\x82");
    const QByteArray utf16File = writeFile(utf16le(u"34 pears"));

    ContentTester pattern({"## *s", false, true}, 4);
    // The file cut in the middle of a sequence goes first, so any state left over from it would
    // spoil the matching files tested after it.
    QCOMPARE(testPath(pattern, cutShort).found, 0);
    // "## *s" needs two digits, a space, anything, and a final 's', which "12 apples" gives.
    QCOMPARE(testPath(pattern, matching).found, 1);
    QCOMPARE(testPath(pattern, utf16File).found, 1);

    ContentTester find({"pples", true, false}, 4);
    QCOMPARE(testPath(find, utf16File).found, 0);
    QCOMPARE(testPath(find, cutShort).found, 0);
    // Ignoring case, "pples" starts at the fifth character of "12 apples".
    QCOMPARE(testPath(find, matching).found, 5);
}

void TestContentTest::notReadable()
{
    ContentTester tester({"a", false, false});

    const QByteArray fifo = QFile::encodeName(dir_.filePath("fifo"));
    // A FIFO that nobody ever writes to.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(!testPath(tester, fifo).readable); // must return at once: nobody writes to it

    QVERIFY(!testPath(tester, QFile::encodeName(dir_.filePath("missing"))).readable);
    // A directory and /dev/null open fine read-only, so here it is testFd itself that must report
    // the file as unreadable.
    QVERIFY(!testPath(tester, QFile::encodeName(dir_.path())).readable);
    QVERIFY(!testPath(tester, "/dev/null").readable);
}

void TestContentTest::stopsOnceTheAnswerIsKnown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("criteria");
    QTest::addColumn<qint64>("expected");

    // The file starts with "xAbc" followed by zero bytes, so "Abc" is found at character 2 within
    // the first chunk.
    QTest::newRow("found") << "Abc" << false << false << qint64(2);
    QTest::newRow("found, ignore case") << "abc" << true << false << qint64(2);
    QTest::newRow("piece found") << "*Abc*" << false << true << qint64(1);
    QTest::newRow("prefix found") << "xabc*" << true << true << qint64(1);
    // "xAbd*" already fails at the fourth character, so the answer is 0 without reading further.
    QTest::newRow("prefix differs") << "xAbd*" << false << true << qint64(0);
    // With no final star the pattern needs the text to end after four characters, and the fifth
    // byte settles that.
    QTest::newRow("longer than the pattern") << "xAbc" << false << true << qint64(0);
    QTest::newRow("general, final star reached") << "?A?c*" << false << true << qint64(1);
    // Ignoring case, x, A and b fit "?a?" but c is not d, so the match fails after four
    // characters.
    QTest::newRow("general, failed") << "?a?d*" << true << true << qint64(0);
    QTest::newRow("general, start differs") << "q?z*" << false << true << qint64(0);
}

// The file is a terabyte (sparse, so it costs no disk): reading it through
// would take many minutes instead of an instant.
void TestContentTest::stopsOnceTheAnswerIsKnown()
{
    QFETCH(QString, text);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, criteria);
    QFETCH(qint64, expected);

    // The tail is written at 2^40 - 100, far beyond any chunk the answers here should need.
    const QByteArray path = writeSparseFile(1LL << 40, "xAbc", "tail");
    // Some filesystems cannot hold a file this large, so the test is skipped rather than failed.
    if (path.isEmpty())
        QSKIP("no room for a sparse terabyte here");
    ContentTester tester({text, ignoreCase, criteria});
    const ContentOutcome outcome = testPath(tester, path);
    ::unlink(path.constData());
    QVERIFY(outcome.readable);
    QCOMPARE(outcome.found, expected);
}

// A file that grows while it is read, as a log being written, ends at the
// size it had when its test began: reading on to wherever its end has
// moved would never end while the writer is faster than the reader.
void TestContentTest::fileThatGrowsEndsAtItsSize()
{
    const QByteArray path = QFile::encodeName(dir_.filePath("growing.log"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    // Closes and removes the file even when a QVERIFY or QCOMPARE below returns early.
    const auto removeFile = qScopeGuard([&] {
        ::close(fd);
        ::unlink(path.constData());
    });
    // One byte past a full chunk, so the read loop needs at least two calls.
    const qint64 size = ContentTester::defaultChunkSize + 10;
    QCOMPARE(::ftruncate(fd, size), 0);
    // The reader is given the size before the file grows, and the file is then made four times
    // larger.
    FileReader reader(fd, size);
    QCOMPARE(::ftruncate(fd, size * 4), 0);
    QByteArray buffer(ContentTester::defaultChunkSize, '\0');
    qint64 total = 0;
    // Reads until read() returns 0; the total must stop at the original size and not count the
    // growth.
    while (const qsizetype got = reader.read(buffer.data(), buffer.size()))
        total += got;
    QCOMPARE(total, size);
    QVERIFY(!reader.failed());
}

void TestContentTest::sparseFileBeyond2GiB_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ignoreCase");

    QTest::newRow("case sensitive") << "Needle" << false;
    QTest::newRow("ignore case") << "needle" << true;
}

// One two-byte character at the start, then zero bytes (one character
// each) up to the needle, past 2 GiB.
void TestContentTest::sparseFileBeyond2GiB()
{
    SKIP_UNLESS_STRESS();
    QFETCH(QString, text);
    QFETCH(bool, ignoreCase);

    // 2560 MiB is 2,684,354,560 bytes, past the 2^31 mark.
    constexpr qint64 size = 2560LL * 1024 * 1024;
    const QByteArray path = writeSparseFile(size, "\xC3\xA9", "Needle");
    QVERIFY(!path.isEmpty());
    ContentTester tester({text, ignoreCase, false});
    const ContentOutcome outcome = testPath(tester, path);
    ::unlink(path.constData());
    QVERIFY(outcome.readable);
    // The start holds one two-byte character, and each zero byte after it counts as one character,
    // which puts "Needle" at character size - 100.
    QCOMPARE(outcome.found, size - 100);
}

void TestContentTest::findBytesAgreesWithPlainSearch_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("needle");
    const QByteArray filler(40, '.');
    QTest::newRow("at the start") << "needle" + filler << QByteArray("needle");
    QTest::newRow("at the end") << filler + "needle" << QByteArray("needle");
    QTest::newRow("twice") << filler + "ab" + filler + "ab" << QByteArray("ab");
    QTest::newRow("first and last bytes agree, the middle not") << filler + "nxxxxe" + filler << QByteArray("needle");
    // Each run of 'a' fails only at its last byte, which tests how a search steps on after a near
    // miss.
    QTest::newRow("many near misses") << QByteArray(70, 'a') + 'b' << QByteArray("aaaaaaaab");
    QTest::newRow("one byte") << filler + 'x' << QByteArray("x");
    QTest::newRow("two bytes") << filler + "xy" << QByteArray("xy");
    // 33 bytes is longer than a 32-byte block.
    QTest::newRow("longer than a block") << filler + QByteArray(33, 'q') + filler << QByteArray(33, 'q');
    QTest::newRow("longer than the text") << QByteArray("short") << QByteArray("shorter");
    QTest::newRow("bytes above 127") << filler + "\xff\xfe\x80" << QByteArray("\xfe\x80");
    QTest::newRow("absent") << filler + filler << QByteArray("needle");
    QTest::newRow("absent, a character above ASCII") << filler + "\xc3\xa9" + filler << QByteArray("needle");
    QTest::newRow("absent, long needle, a byte above 127 near the end")
        << QByteArray(70, '.') + '\x80' + ".." << QByteArray("abcdefghijkl");
    // string_view::find gives 0 for an empty needle, so findBytes is expected to return the start
    // of the text.
    QTest::newRow("empty needle") << filler << QByteArray();
    QTest::newRow("capitals") << filler + "NeEdLe_77" + filler << QByteArray("NEEDLE_77");
    QTest::newRow("rare bytes far apart") << filler + "q....z" + filler + "Q....Z" << QByteArray("Q....Z");
    // The text holds "`{" but not "{`"; folding by flipping one bit would also make "[@" match
    // "{`", which the lower-cased plain search does not find.
    QTest::newRow("signs beside letters by case") << filler + "[@`{" + filler << QByteArray("{`");
    // Every 'x' in the block is a candidate start; only the last "xxy" matches.
    QTest::newRow("many candidates in one block") << QByteArray(100, 'x') + "xy" << QByteArray("xxy");
}

// From every place in the text, so that the needle falls at every offset of
// a block and in the tail left after the last block; the search ignoring
// case against a plain search in the text with its letters lower-cased.
// Both widths of block are tried where the processor has the wider, as the
// search takes only the one. Where the needle is not there, the search
// tells whether the text is all ASCII.
void TestContentTest::findBytesAgreesWithPlainSearch()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, needle);
    const QByteArray lowerText = text.toLower();
    const QByteArray lowerNeedle = needle.toLower();
    // Returns npos when the needle is absent.
    const auto expectedIn = [](QByteArrayView haystack, QByteArrayView wanted) {
        return std::string_view(haystack.data(), size_t(haystack.size()))
            .find(std::string_view(wanted.data(), size_t(wanted.size())));
    };
    // Turns a returned pointer into an offset, with null mapped to npos so that it compares with
    // expectedIn.
    const auto placeIn = [](QByteArrayView haystack, const char *hit) {
        return hit ? size_t(hit - haystack.data()) : std::string_view::npos;
    };
    const auto asciiIn = [](QByteArrayView bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 128; });
    };
    // Set to the wrong answer first, so that a search that leaves it is caught.
    bool allAscii = false;
    // Only a search that returns null has to report on ASCII, so only then is the flag checked. It
    // is then flipped to the wrong answer, so the next search has to write it again.
    const auto checkAsciiNoted = [&](QByteArrayView haystack, const char *hit) {
        if (!hit)
            QCOMPARE(allAscii, asciiIn(haystack));
        allAscii = !asciiIn(haystack);
    };
    // findByRarePair is always tried; the wide finder is added only when wideRarePairFinder()
    // returns one.
    std::vector<RarePairFinder> finders{findByRarePair};
    if (const RarePairFinder wide = wideRarePairFinder())
        finders.push_back(wide);
    // Goes up to text.size() inclusive, so the empty tail is searched too.
    for (qsizetype from = 0; from <= text.size(); ++from) {
        const QByteArrayView rest = QByteArrayView(text).sliced(from);
        // Starts each offset with the wrong answer, as checkAsciiNoted does between calls.
        allAscii = !asciiIn(rest);
        const size_t expected = expectedIn(rest, needle);
        QCOMPARE(placeIn(rest, findBytes(rest.data(), size_t(rest.size()), needle.constData(), size_t(needle.size()))),
                 expected);
        const size_t expectedIgnoringCase = expectedIn(QByteArrayView(lowerText).sliced(from), lowerNeedle);
        // The search that ignores case is given the lower-cased needle, and its result is compared
        // with a plain search in the lower-cased text.
        QCOMPARE(placeIn(rest,
                         findBytesIgnoringAsciiCase(rest.data(), size_t(rest.size()), lowerNeedle.constData(),
                                                    size_t(lowerNeedle.size()))),
                 expectedIgnoringCase);
        // The flag-reporting calls and the rare-pair finders are tried only for needles of two
        // bytes or more.
        if (needle.size() < 2)
            continue;
        const char *hit =
            findBytes(rest.data(), size_t(rest.size()), needle.constData(), size_t(needle.size()), &allAscii);
        checkAsciiNoted(rest, hit);
        hit = findBytesIgnoringAsciiCase(rest.data(), size_t(rest.size()), lowerNeedle.constData(),
                                         size_t(lowerNeedle.size()), &allAscii);
        checkAsciiNoted(rest, hit);
        for (const RarePairFinder find : finders) {
            const RarePairNeedle exact = rarePairNeedle(needle.constData(), size_t(needle.size()), false);
            hit = find(rest.data(), size_t(rest.size()), exact, &allAscii);
            QCOMPARE(placeIn(rest, hit), expected);
            checkAsciiNoted(rest, hit);
            // The true argument marks this needle as caseless, and it is built from the
            // lower-cased needle.
            const RarePairNeedle caseless = rarePairNeedle(lowerNeedle.constData(), size_t(lowerNeedle.size()), true);
            hit = find(rest.data(), size_t(rest.size()), caseless, &allAscii);
            QCOMPARE(placeIn(rest, hit), expectedIgnoringCase);
            checkAsciiNoted(rest, hit);
        }
    }
}

// Runs the test object without creating an application object.
QTEST_APPLESS_MAIN(TestContentTest)
#include "tst_contenttest.moc"
