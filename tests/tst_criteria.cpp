// The pure readers of the search criteria: the size value, the size rule,
// the name box split, the exclusion list and the texts of a result row.
#include "core/criteria/CriteriaText.h"
#include "core/criteria/NumberText.h"
#include "core/criteria/SizeRule.h"
#include "core/results/ResultText.h"

#include <QTest>
#include <cmath>

// Each private slot ending in _data fills a table of rows, and QTest runs the slot of the same
// name once per row, fetching its columns with QFETCH; resultText is the only slot here without a
// table.
class TestCriteria : public QObject {
    Q_OBJECT
private slots:
    void readsLeadingNumber_data();
    void readsLeadingNumber();
    void sizeRule_data();
    void sizeRule();
    void roundsLengthToLeadingDigit_data();
    void roundsLengthToLeadingDigit();
    void splitsNamedPath_data();
    void splitsNamedPath();
    void splitsExcludePatterns_data();
    void splitsExcludePatterns();
    void sizeKbText_data();
    void sizeKbText();
    void folderText_data();
    void folderText();
    void resultText();
};

// The rows describe readLeadingNumber. Blanks anywhere are dropped (" 1 2\t3\n" reads as 123). A
// comma, a second point or any other character ends the number. e, E or d starts an exponent, and
// an exponent with no digits is ignored. &H reads hex and &O reads octal. Text with no digits
// reads as 0.
void TestCriteria::readsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << "10" << 10.0;
    QTest::newRow("decimal point") << "1.5" << 1.5;
    QTest::newRow("comma ends the number") << "1,5" << 1.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks anywhere") << " 1 2\t3\n" << 123.0;
    QTest::newRow("negative") << "-5" << -5.0;
    // The sign may be followed by blanks, since blanks are dropped before the digits are read.
    QTest::newRow("sign then blank") << "- 5" << -5.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("leading point") << ".25" << 0.25;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("exponent with sign") << "25E-1" << 2.5;
    QTest::newRow("exponent D") << "2d2" << 200.0;
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex lower case") << "&hff" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // Octal digits run from 0 to 7, so the 8 ends the number: "&O78" reads only "7", giving 7.
    QTest::newRow("octal stops at 8") << "&O78" << 7.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("ampersand other") << "&X1" << 0.0;
    // A non-ASCII letter ends the number like any other letter, so "4é5" reads as 4.
    QTest::newRow("non-ASCII ends") << "4\u00e95" << 4.0;
    QTest::newRow("underflow") << "1e-400" << 0.0;
}

void TestCriteria::readsLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(readLeadingNumber(text), expected);
}

// The rows show the unit column: 0 is bytes, 1 is kb and 2 is mb, with powers of 1000 (10 kb
// passes 10000 bytes but not 10001). A unit of -1 counts as bytes. An empty or unknown comparison
// passes every length. An empty or textual value reads as 0, so "at most" then passes only an
// empty file.
void TestCriteria::sizeRule_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("passes");
    QTest::newRow("no comparison") << ""
                                   << "5" << 0 << qint64(1000000) << true;
    QTest::newRow("unknown comparison") << "bigger"
                                        << "5" << 0 << qint64(1000000) << true;
    QTest::newRow("at most, empty value, empty file") << "at most"
                                                      << "" << 0 << qint64(0) << true;
    QTest::newRow("at most, empty value, 1 byte") << "at most"
                                                  << "" << 0 << qint64(1) << false;
    QTest::newRow("at least, empty value") << "at least"
                                           << "" << 0 << qint64(0) << true;
    QTest::newRow("at most 10 kb, 10000") << "at most"
                                          << "10" << 1 << qint64(10000) << true;
    QTest::newRow("at most 10 kb, 10001") << "at most"
                                          << "10" << 1 << qint64(10001) << false;
    QTest::newRow("at least 1.5 kb, 1500") << "at least"
                                           << "1.5" << 1 << qint64(1500) << true;
    QTest::newRow("at least 1.5 kb, 1499") << "at least"
                                           << "1.5" << 1 << qint64(1499) << false;
    QTest::newRow("at least 1 mb, 1000000") << "at least"
                                            << "1" << 2 << qint64(1000000) << true;
    // 1048575 passes "at least 1 mb" because an mb is 1000000 bytes here, not 1048576.
    QTest::newRow("at least 1 mb, 1048575") << "at least"
                                            << "1" << 2 << qint64(1048575) << true;
    QTest::newRow("at least 1 mb, 999999") << "at least"
                                           << "1" << 2 << qint64(999999) << false;
    QTest::newRow("no unit chosen") << "at most"
                                    << "10" << -1 << qint64(10) << true;
    QTest::newRow("no unit chosen, 11") << "at most"
                                        << "10" << -1 << qint64(11) << false;
    // "equal to" compares the length rounded to its leading digit (see roundedLength) with the
    // limit. 3999 rounds to 3000 and equals 3 kb. 4000 stays 4000, and 300 stays 300.
    QTest::newRow("equal to 0 bytes, empty") << "equal to"
                                             << "0" << 0 << qint64(0) << true;
    QTest::newRow("equal to 0 bytes, 1") << "equal to"
                                         << "0" << 0 << qint64(1) << false;
    QTest::newRow("equal to 3 kb, 3000") << "equal to"
                                         << "3" << 1 << qint64(3000) << true;
    QTest::newRow("equal to 3 kb, 3999") << "equal to"
                                         << "3" << 1 << qint64(3999) << true;
    QTest::newRow("equal to 3 kb, 4000") << "equal to"
                                         << "3" << 1 << qint64(4000) << false;
    QTest::newRow("equal to 3 kb, 300") << "equal to"
                                        << "3" << 1 << qint64(300) << false;
    // 3500 rounds to 3000, so a limit whose own value has more than one significant digit never
    // equals a rounded length.
    QTest::newRow("equal to 3500 bytes") << "equal to"
                                         << "3500" << 0 << qint64(3500) << false;
    QTest::newRow("over 2 GiB, at least 2 mb") << "at least"
                                               << "2" << 2 << qint64(5000000000) << true;
    // 5999999999 rounds to 5000000000, which is 5000 mb, so the lengths and limits are compared
    // past the 32-bit range.
    QTest::newRow("over 2 GiB, equal to 5000 mb") << "equal to"
                                                  << "5000" << 2 << qint64(5999999999) << true;
    QTest::newRow("text value") << "at most"
                                << "abc" << 0 << qint64(0) << true;
    // A value of 1e400 lies beyond any file length: "at most" passes, while "at least" and "equal
    // to" fail.
    QTest::newRow("huge value, at most") << "at most"
                                         << "1e400" << 0 << qint64(1) << true;
    QTest::newRow("huge value, at least") << "at least"
                                          << "1e400" << 0 << qint64(1) << false;
    QTest::newRow("huge value, equal to") << "equal to"
                                          << "1e400" << 0 << qint64(1) << false;
}

void TestCriteria::sizeRule()
{
    QFETCH(QString, mode);
    QFETCH(QString, value);
    QFETCH(int, unit);
    QFETCH(qint64, length);
    QFETCH(bool, passes);
    // The limit goes through the same reader as the box text, so each row checks the whole path
    // from the typed value to the verdict.
    const double limit = SizeRule::limitInBytes(readLeadingNumber(value), unit);
    QCOMPARE(SizeRule::passes(mode, limit, length), passes);
}

// roundedLength keeps the leading digit and zeroes the rest: 34567 becomes 3 followed by four
// zeros, 30000. Single digits and 0 come back unchanged, and the last row checks a length past 32
// bits.
void TestCriteria::roundsLengthToLeadingDigit_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("34567") << qint64(34567) << qint64(30000);
    QTest::newRow("999") << qint64(999) << qint64(900);
    QTest::newRow("7") << qint64(7) << qint64(7);
    QTest::newRow("0") << qint64(0) << qint64(0);
    QTest::newRow("10") << qint64(10) << qint64(10);
    QTest::newRow("beyond 32 bits") << qint64(98765432109) << qint64(90000000000);
}

void TestCriteria::roundsLengthToLeadingDigit()
{
    QFETCH(qint64, length);
    QFETCH(qint64, rounded);
    QCOMPARE(SizeRule::roundedLength(length), rounded);
}

// splitNamedPath cuts after the last slash that is not the final character, and the folder keeps
// that slash. A text with no such slash ("*.txt", "/", "") gives no split. Relative and "~"
// folders are kept as written.
void TestCriteria::splitsNamedPath_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("folder and pattern") << "/etc/*.conf" << true << "/etc/"
                                        << "*.conf";
    QTest::newRow("pattern only") << "*.txt" << false << ""
                                  << "";
    QTest::newRow("root only") << "/" << false << ""
                               << "";
    // The final slash is skipped, so "/tmp/" is cut at its first slash into "/" and "tmp/".
    QTest::newRow("final slash is not looked at") << "/tmp/" << true << "/"
                                                  << "tmp/";
    QTest::newRow("root and pattern") << "/*.txt" << true << "/"
                                      << "*.txt";
    QTest::newRow("empty") << "" << false << ""
                           << "";
    QTest::newRow("relative folder") << "docs/a?.txt" << true << "docs/"
                                     << "a?.txt";
    QTest::newRow("home folder") << "~/notes/*.md" << true << "~/notes/"
                                 << "*.md";
}

void TestCriteria::splitsNamedPath()
{
    QFETCH(QString, named);
    QFETCH(bool, splits);
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    const auto split = CriteriaText::splitNamedPath(named);
    QCOMPARE(split.has_value(), splits);
    // The folder and pattern are compared only when a split exists, since rows without one leave
    // them empty.
    if (split) {
        QCOMPARE(split->folder, folder);
        QCOMPARE(split->pattern, pattern);
    }
}

// splitExcludePatterns cuts at every ';' without trimming, so blanks and empty pieces stay in the
// list. An empty text gives an empty list, while a lone ';' gives two empty patterns.
void TestCriteria::splitsExcludePatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "*.tmp" << QStringList{"*.tmp"};
    QTest::newRow("two") << "*.tmp;*.bak" << QStringList{"*.tmp", "*.bak"};
    QTest::newRow("blank kept") << "*.tmp; *.bak" << QStringList{"*.tmp", " *.bak"};
    QTest::newRow("empty middle") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing separator") << "*.tmp;" << QStringList{"*.tmp", ""};
    QTest::newRow("leading separator") << ";*.tmp" << QStringList{"", "*.tmp"};
    QTest::newRow("separator only") << ";" << QStringList{"", ""};
}

void TestCriteria::splitsExcludePatterns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, patterns);
    QCOMPARE(CriteriaText::splitExcludePatterns(text), patterns);
}

// sizeKbText divides the bytes by 1024, rounding down, and never shows less than 1. So 0 and 1023
// both give 1, 2047 gives 1 and 2048 gives 2. The result is grouped in the given locale's style.
void TestCriteria::sizeKbText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << qint64(0) << "en_US"
                                << "1";
    QTest::newRow("1023") << qint64(1023) << "en_US"
                          << "1";
    QTest::newRow("1024") << qint64(1024) << "en_US"
                          << "1";
    QTest::newRow("2047") << qint64(2047) << "en_US"
                          << "1";
    QTest::newRow("2048") << qint64(2048) << "en_US"
                          << "2";
    QTest::newRow("1 MiB") << qint64(1048576) << "en_US"
                           << "1,024";
    QTest::newRow("1 MiB, German grouping") << qint64(1048576) << "de_DE"
                                            << "1.024";
    // The C locale still gets a group separator.
    QTest::newRow("1 MiB, C locale still groups") << qint64(1048576) << "C"
                                                  << "1,024";
    QTest::newRow("3 GiB") << qint64(3) * 1024 * 1024 * 1024 << "en_US"
                           << "3,145,728";
    // 5000000000000 / 1024 = 4882812500, which checks the division past 32 bits.
    QTest::newRow("5 TB") << qint64(5000000000000) << "en_US"
                          << "4,882,812,500";
}

void TestCriteria::sizeKbText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(ResultText::sizeKbText(bytes, QLocale(locale)), text);
}

// folderText adds a slash after every folder except the root, which stays "/".
void TestCriteria::folderText_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("text");
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("sub-folder") << "/tmp"
                                << "/tmp/";
    QTest::newRow("deeper") << "/home/me/docs"
                            << "/home/me/docs/";
}

void TestCriteria::folderText()
{
    QFETCH(QString, folder);
    QFETCH(QString, text);
    QCOMPARE(ResultText::folderText(folder), text);
}

// A default row shows "None". A Position finding shows "Pos: " and the number, which is checked
// past the 32-bit range. CriteriaMatched shows its own text whatever the position holds.
void TestCriteria::resultText()
{
    ResultRow row;
    QCOMPARE(ResultText::resultText(row), QStringLiteral("None"));
    row.finding = ResultRow::Finding::Position;
    row.position = 4;
    QCOMPARE(ResultText::resultText(row), QStringLiteral("Pos: 4"));
    row.position = 3000000000;
    QCOMPARE(ResultText::resultText(row), QStringLiteral("Pos: 3000000000"));
    row.finding = ResultRow::Finding::CriteriaMatched;
    QCOMPARE(ResultText::resultText(row), QStringLiteral("Criteria matched"));
}

// The functions tested need no application object, so the tests run without one.
QTEST_APPLESS_MAIN(TestCriteria)
#include "tst_criteria.moc"
