// Result rows without a window: the line a match stands in, the rows
// written out as CSV or a path list, their natural order and their store.
#include "SampleRows.h"
#include "TextSamples.h"
#include "core/results/MatchLine.h"
#include "core/results/ResultExport.h"
#include "core/results/ResultOrder.h"
#include "core/results/ResultStore.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>

#include <ctime>

namespace {

// A found line as "number: before[match]after", with "…" where the line is
// cut; "none" when there is no line.
QString described(const std::optional<MatchLine> &line)
{
    // An empty optional stands for "no line found", so the test tables can expect the word "none"
    // instead of a line.
    if (!line)
        return QStringLiteral("none");
    // U+2026 marks a cut, and it is added only on the side where the line was cut, so an uncut
    // line shows no marker at all.
    const QString cut(QChar(0x2026));
    // Example: number 2, before "two ", match "needle", after " x" and no cuts give "2: two
    // [needle] x", the form the matchLine table expects.
    return QStringLiteral("%1: %2%3[%4]%5%6")
        .arg(line->number)
        .arg(line->cutBefore ? cut : QString(), line->before, line->match, line->after,
             line->cutAfter ? cut : QString());
}

// Every export starts with this header, with CR-LF line ends; an empty row list must give exactly
// this and nothing more.
const QByteArray csvHeader = "Name,Folder,Size (bytes),Modified,Result\r\n";

// Sets the local time zone of the process, as the TZ variable gives it,
// for as long as it lives.
class LocalTimeZone {
public:
    // Both the old value and whether TZ was set are kept, because restoring an unset variable as
    // an empty one would not give back the same zone.
    explicit LocalTimeZone(const QByteArray &zone)
        : saved_(qgetenv("TZ"))
        , wasSet_(qEnvironmentVariableIsSet("TZ"))
    {
        // tzset makes the C library read TZ again, so local-time conversions made during the test
        // follow the new zone.
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        // Restores the earlier state: the saved value if TZ was set, otherwise no TZ at all. Then
        // tzset again, so later tests run in the process's own zone.
        if (wasSet_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // The TZ value before construction; it only matters when wasSet_ is true.
    QByteArray saved_;
    bool wasSet_;
};

} // namespace

// Each private slot is one test; a slot ending in _data fills the table that QTest runs its
// partner slot against, once per row.
class TestResultRows : public QObject {
    Q_OBJECT
private slots:
    void matchLine_data();
    void matchLine();

    void csvQuotesAndEscapesFields_data();
    void csvQuotesAndEscapesFields();
    void csvWritesEveryRowInOrder();
    void csvTimesCarryTheirOffset_data();
    void csvTimesCarryTheirOffset();
    void pathListHoldsExactBytes();

    void naturalCompare_data();
    void naturalCompare();
    void prefixesAgreeWithNames();
    void storeKeepsEveryRowExactly();
};

// Position is 1-based and counts characters: 0 or past the end finds nothing. Width is the room
// for the whole shown line, ellipses not counted, and textContinues says the text may go on past
// the given bytes.
void TestResultRows::matchLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<bool>("textContinues");
    QTest::addColumn<QString>("line");

    const auto add = [](const char *name, const QByteArray &content, qint64 position, qint64 length, qint64 width,
                        bool textContinues, const QString &line) {
        QTest::newRow(name) << content << position << length << width << textContinues << line;
    };
    add("LF ends the line", "one\ntwo needle x\nthree", 9, 6, 80, false, "2: two [needle] x");
    add("CR-LF ends the line", "one\r\ntwo needle\r\nthree\r\n", 10, 6, 80, false, "2: two [needle]");
    add("match at the line start", "a\nneedle end\n", 3, 6, 80, false, "2: [needle] end");
    add("match at the line end", "a\nthe needle\nb", 7, 6, 80, false, "2: the [needle]");
    add("last line without a line end", "one\ntwo\nthe last needle", 18, 6, 80, false, "3: the last [needle]");
    // The read text ends without a line end and textContinues is set, so the line may go on and
    // gets a trailing ellipsis.
    add("last line goes on past what was read", "one\nthe needle and", 9, 6, 80, true, "2: the [needle] and\u2026");
    // Here the line ends with "\n" inside what was read, so there is no ellipsis even though
    // textContinues is set.
    add("line ended within what was read", "the needle\n", 5, 6, 80, true, "1: the [needle]");
    const QByteArray x10(10, 'x');
    const QByteArray y10(10, 'y');
    // Width 10 less the 6-character match leaves 4, and nothing follows the match, so all 4 go
    // before it: "…xxxx".
    add("cut before", x10 + "needle", 11, 6, 10, false, "1: \u2026xxxx[needle]");
    add("cut after", "needle" + y10, 1, 6, 10, false, "1: [needle]yyyy\u2026");
    // The same 4 characters of room are split 2 before and 2 after when both sides are longer than
    // their share.
    add("cut both, the room halved", x10 + "needle" + y10, 11, 6, 10, false, "1: \u2026xx[needle]yy\u2026");
    // Only one "y" follows, so the 3 unused characters of room go to the start: 3 + 1 = 4.
    add("short end leaves its room to the start", x10 + "needley", 11, 6, 10, false, "1: \u2026xxx[needle]y");
    // A match wider than the width is itself cut to 3 characters, with an ellipsis on each side.
    add("match wider than the width", "aneedleb", 2, 6, 3, false, "1: \u2026[nee]\u2026");
    // Position 2 is "b"; a length of 5 would run over "\ncd", but only the part on the match's own
    // line is shown.
    add("match runs past its line", "ab\ncd", 2, 5, 80, false, "1: a[b]");
    add("position on the last character", "abc", 3, 1, 80, false, "1: ab[c]");
    // Position 4 lies past the 3 characters, position 0 is before the first, and empty text has no
    // character at all; each gives no line.
    add("text ends before the position", "abc", 4, 1, 80, false, "none");
    add("position 0", "abc", 0, 1, 80, false, "none");
    add("empty text", "", 1, 1, 80, false, "none");
    // Each four-byte UTF-8 sequence counts as one character, so the needle is at 1-based position
    // 5. Width 8 leaves 2 characters of room: one emoji and the space, never half of a pair.
    add("non-BMP characters before the match", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80 needle", 5, 6, 8,
        false, "1: \u2026\U0001F600 [needle]");
    add("bytes that are not text before the match", "\xFF\n\xC3x needle", 6, 6, 80, false,
        QStringLiteral("2: %1x [needle]").arg(QChar(0xDCC3)));
    add("UTF-16 with CR-LF", utf16le(u"first\r\nsecond n\u00E9edle \U0001F600 needle\r\nthird\r\n"), 24, 6, 80, false,
        "2: second n\u00E9edle \U0001F600 [needle]");
    const QByteArray longFile = numberedLines(1, 2999) + "the needle is here\n" + numberedLines(3001, 6000);
    add("deep in a long file", longFile, longFile.indexOf("needle") + 1, 6, 80, false, "3000: the [needle] is here");
    const QByteArray a(10000, 'a');
    const QByteArray b(10000, 'b');
    // Width 80 less the 6-character match leaves 74, halved to 37 "a" before and 37 "b" after,
    // each side cut.
    add("line longer than a segment", a + "needle" + b, 10001, 6, 80, false,
        QStringLiteral("1: \u2026%1[needle]%2\u2026").arg(QString(37, u'a'), QString(37, u'b')));
    // Only "ab " (3 characters) stands before the match, so the other 71 characters of room all go
    // after it.
    add("match near the start of a long line", "ab needle" + b, 4, 6, 80, false,
        QStringLiteral("1: ab [needle]%1\u2026").arg(QString(71, u'b')));
    add("after a line longer than a segment", a + "\nneedle", 10002, 6, 80, false, "2: [needle]");
}

void TestResultRows::matchLine()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    QFETCH(qint64, width);
    QFETCH(bool, textContinues);
    QFETCH(QString, line);
    // The bytes are wrapped in a PlainTextDocument, and the found line is compared through
    // described, so one string checks the number, both cuts and all three parts.
    QCOMPARE(described(findMatchLine(PlainTextDocument(content), position, length, width, textContinues)), line);
}

// The expected column holds only the first two fields; the rest of the line is fixed in
// csvQuotesAndEscapesFields.
void TestResultRows::csvQuotesAndEscapesFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("fields"); // the first two, as written

    // A character U+DC00 plus a byte stands for that byte when it was not UTF-8; in CSV it is
    // written as the four characters \xE9.
    const QString notUtf8 = QStringLiteral("caf") + QChar(0xDCE9);
    QTest::newRow("plain") << "a.txt"
                           << "/d/" << QByteArray("a.txt,/d/");
    QTest::newRow("comma") << "a,b.txt"
                           << "/d/" << QByteArray("\"a,b.txt\",/d/");
    QTest::newRow("quotes doubled") << "say \"hi\".txt"
                                    << "/d/" << QByteArray("\"say \"\"hi\"\".txt\",/d/");
    QTest::newRow("quote first") << "\"q"
                                 << "/d/" << QByteArray("\"\"\"q\",/d/");
    QTest::newRow("line feed") << "new\nline"
                               << "/d/" << QByteArray("\"new\nline\",/d/");
    QTest::newRow("carriage return") << "cr\rname"
                                     << "/d/" << QByteArray("\"cr\rname\",/d/");
    QTest::newRow("CR-LF") << "two\r\nlines"
                           << "/d/" << QByteArray("\"two\r\nlines\",/d/");
    QTest::newRow("spaces kept as they are") << " padded .txt "
                                             << "/d/" << QByteArray(" padded .txt ,/d/");
    QTest::newRow("empty name") << ""
                                << "/d/" << QByteArray(",/d/");
    QTest::newRow("byte that is not UTF-8") << notUtf8 + ".txt"
                                            << "/d/" << QByteArray("caf\\xE9.txt,/d/");
    // Backslashes are doubled, so a real "\x" in a name can always be told apart from an escaped
    // byte.
    QTest::newRow("backslash doubled") << "a\\b"
                                       << "/d/" << QByteArray("a\\\\b,/d/");
    QTest::newRow("escape and backslash") << notUtf8 + "\\x.txt"
                                          << "/d/" << QByteArray("caf\\xE9\\\\x.txt,/d/");
    QTest::newRow("escape in a quoted field") << notUtf8 + ",x"
                                              << "/d/" << QByteArray("\"caf\\xE9,x\",/d/");
    QTest::newRow("non-BMP") << "\U0001F600.txt"
                             << "/d/" << QByteArray("\xF0\x9F\x98\x80.txt,/d/");
    // U+10080 is stored in UTF-16 as D800 DC80, and its low half alone falls in the escape range.
    // As part of a pair it must still be written as its four UTF-8 bytes.
    QTest::newRow("non-BMP whose low half looks like an escape") << "\U00010080"
                                                                 << "/d/" << QByteArray("\xF0\x90\x82\x80,/d/");
    // The folder field is quoted and escaped by the same rules as the name.
    QTest::newRow("folder quoted and escaped")
        << "a.txt" << QStringLiteral("/x,") + notUtf8 + "/" << QByteArray("a.txt,\"/x,caf\\xE9/\"");
}

void TestResultRows::csvQuotesAndEscapesFields()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QByteArray, fields);
    // UTC makes time 0 read "1970-01-01T00:00:00Z". Row size 5 and the finding "None" complete the
    // fixed tail of the expected line.
    const LocalTimeZone utc("UTC0");
    QCOMPARE(ResultExport::csv({row(name, 5, 0, folder)}), csvHeader + fields + ",5,1970-01-01T00:00:00Z,None\r\n");
}

void TestResultRows::csvWritesEveryRowInOrder()
{
    const LocalTimeZone utc("UTC0");
    // Fields in order: name, folder, size, modifiedMs, finding, position. 5 << 30 = 5368709120
    // must be written in full past 32 bits, and 1700000000000 ms is 2023-11-14T22:13:20Z.
    const QList<ResultRow> rows{
        {QStringLiteral("z.txt"), QStringLiteral("/"), 1, 1700000000000, ResultRow::Finding::CriteriaMatched, 0},
        {QStringLiteral("a.txt"), QStringLiteral("/d/"), 5LL << 30, 0, ResultRow::Finding::Position, 42},
        {QStringLiteral("m.txt"), QStringLiteral("/e/"), 0, 0, ResultRow::Finding::NotTested, 0},
    };
    // The rows keep the order given (z before a), and each finding has its own text: "Criteria
    // matched", "Pos: 42" from the position, or "None".
    QCOMPARE(ResultExport::csv(rows),
             csvHeader
                 + "z.txt,/,1,2023-11-14T22:13:20Z,Criteria matched\r\n"
                   "a.txt,/d/,5368709120,1970-01-01T00:00:00Z,Pos: 42\r\n"
                   "m.txt,/e/,0,1970-01-01T00:00:00Z,None\r\n");
    QCOMPARE(ResultExport::csv({}), csvHeader);
}

void TestResultRows::csvTimesCarryTheirOffset_data()
{
    // POSIX TZ strings give the offset west of UTC, so "XST-5:30" is five and a half hours east
    // and "YST8" eight hours west.
    QTest::addColumn<QByteArray>("zone"); // as TZ gives it
    QTest::addColumn<qint64>("modifiedMs");
    QTest::addColumn<QString>("time");
    QTest::newRow("UTC") << QByteArray("UTC0") << qint64(1700000000000) << "2023-11-14T22:13:20Z";
    QTest::newRow("east, by half an hour")
        << QByteArray("XST-5:30") << qint64(1700000000000) << "2023-11-15T03:43:20+05:30";
    QTest::newRow("west") << QByteArray("YST8") << qint64(1700000000000) << "2023-11-14T14:13:20-08:00";
    // 1720000000000 ms falls in July, inside the summer rule, so the offset is +02:00, not CET's
    // +01:00.
    QTest::newRow("summer time") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << qint64(1720000000000)
                                 << "2024-07-03T11:46:40+02:00";
    // -86400000 ms is exactly one day before 1970, so times before the epoch must work too.
    QTest::newRow("before 1970") << QByteArray("UTC0") << qint64(-86400000) << "1969-12-31T00:00:00Z";
}

// The offset makes the time exact wherever the file is read.
void TestResultRows::csvTimesCarryTheirOffset()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, modifiedMs);
    QFETCH(QString, time);
    const LocalTimeZone local(zone);
    ResultRow timed = row(QStringLiteral("a"), 5, 0, QStringLiteral("/"));
    timed.modifiedMs = modifiedMs;
    const QByteArray csv = ResultExport::csv({timed});
    QCOMPARE(csv, csvHeader + "a,/,5," + time.toUtf8() + ",None\r\n");
    // Reading the written text back gives the same milliseconds, so the offset written matches the
    // instant.
    QCOMPARE(QDateTime::fromString(time, Qt::ISODate).toMSecsSinceEpoch(), modifiedMs);
}

// Names are written as the file system's bytes, whatever they hold.
void TestResultRows::pathListHoldsExactBytes()
{
    // Each line is the folder followed by the name. U+DCE9 goes back to the raw byte E9, and
    // backslashes, commas and quotes are written as they are, with no quoting or doubling.
    const QList<ResultRow> rows{
        row(QStringLiteral("a b.txt"), 0, 0, QStringLiteral("/d/")),
        row(QStringLiteral("caf") + QChar(0xDCE9) + "\\x.txt", 0, 0, QStringLiteral("/e/")),
        row(QStringLiteral("a,\"b\".txt"), 0, 0, QStringLiteral("/\U0001F600/")),
        row(QStringLiteral("root"), 0, 0, QStringLiteral("/")),
    };
    QCOMPARE(ResultExport::pathList(rows),
             QByteArray("/d/a b.txt\n/e/caf\xE9\\x.txt\n/\xF0\x9F\x98\x80/a,\"b\".txt\n/root\n"));
    // No rows give no bytes at all, not even a line end.
    QCOMPARE(ResultExport::pathList({}), QByteArray());
}

void TestResultRows::naturalCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // Sign is the expected sign of naturalCompare(a, b); the test checks the reversed pair against
    // its negation.
    QTest::newRow("numbers by value") << "file9"
                                      << "file10" << -1;
    QTest::newRow("case ignored") << "apple"
                                  << "Banana" << -1;
    QTest::newRow("case ignored, reversed") << "Banana"
                                            << "apple" << 1;
    QTest::newRow("prefix first") << "abc"
                                  << "abcd" << -1;
    QTest::newRow("equal") << "same"
                           << "same" << 0;
    // Names that differ only in case still get a strict order, uppercase first, so distinct names
    // never compare equal.
    QTest::newRow("case only: total order") << "A"
                                            << "a" << -1;
    // 007 and 7 have the same value; the tie is then broken with the zero-padded name first.
    QTest::newRow("leading zeros equal value") << "x007"
                                               << "x7" << -1;
    // 21 digits do not fit in 64 bits, yet the number must still compare by its size against 99.
    QTest::newRow("long numbers") << "v123456789012345678901"
                                  << "v99" << 1;
    // é and É fold to the same letter, so the names tie until "z", and the shorter name comes
    // first.
    QTest::newRow("non-ASCII folded") << "\u00e9t\u00e9"
                                      << "\u00c9T\u00c9z" << -1;
    QTest::newRow("digit before letter") << "1"
                                         << "a" << -1;
    QTest::newRow("punctuation before digit") << "ab-"
                                              << "ab1" << -1;
    // The numbers 10 and 9 decide before the letters b and c are reached.
    QTest::newRow("number in the prefix") << "a10b"
                                          << "a9c" << 1;
    QTest::newRow("shorter prefix") << "a"
                                    << "ab" << -1;
    QTest::newRow("past the prefix") << "abcd"
                                     << "ABCe" << -1;
    // U+10400 and U+10428 are a case pair outside the first plane. They fold equal, so the extra
    // "b" decides.
    QTest::newRow("surrogate pair folded") << "a\U00010400"
                                           << "a\U00010428b" << -1;
    // é sorts after E although "a" is before "z": the first characters decide, and folding does
    // not turn é into e.
    QTest::newRow("non-ASCII against ASCII") << "\u00e9a"
                                             << "Ez" << 1;
    QTest::newRow("numbers past four characters") << "hhs-32678.txt"
                                                  << "HHS-32680.txt" << -1;
    QTest::newRow("shorter number first") << "data-9-z"
                                          << "data-10-a" << -1;
    // A digit sorts after punctuation, so "0" against "-" makes n05 the greater name.
    QTest::newRow("zero against punctuation") << "n05"
                                              << "n-5" << 1;
    // Both numbers are zero, so the letters after them decide (b after a) before the count of
    // zeros does.
    QTest::newRow("only zeros") << "x0b"
                                << "x00a" << 1;
    // U+0001 is the lowest nonzero character, yet a name that ends still sorts before one that
    // goes on with it.
    QTest::newRow("U+0001 where the end would be") << "abcdefghijklmn"
                                                   << "abcdefghijklmn\u0001" << -1;
    QTest::newRow("U+0001 then more") << "abcdefghijklmn"
                                      << "abcdefghijklmn\u0001z" << -1;
    QTest::newRow("end in the last byte") << "abcdefghijklmno"
                                          << "abcdefghijklmno" << 0;
    // Equal up to the last character, the lowercase "o" orders after "O", as "a" does after "A".
    QTest::newRow("end in the last byte, case") << "abcdefghijklmno"
                                                << "abcdefghijklmnO" << 1;
    QTest::newRow("same name with a zero") << "x0"
                                           << "x0" << 0;
    QTest::newRow("same name past the prefix") << "a-very-long-file-name.txt"
                                               << "a-very-long-file-name.txt" << 0;
    QTest::newRow("number with ones in its value") << "ab257"
                                                   << "ab257\u0001" << -1;
    // Nine digits against eight compare by value: 123456789 > 99999999.
    QTest::newRow("nine digits") << "a123456789"
                                 << "a99999999" << 1;
}

void TestResultRows::naturalCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = ResultOrder::naturalCompare(a, b);
    // naturalCompare may return any magnitude, so only its sign is compared.
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = ResultOrder::naturalCompare(b, a);
    // Swapping the arguments must flip the sign, and equal names must give 0 both ways.
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    // The prefixes order a pair only as the whole names do, and call only
    // one name the same.
    const std::optional<int> byPrefix =
        ResultOrder::comparePrefixes(ResultOrder::namePrefix(a), ResultOrder::namePrefix(b));
    // An empty result means the prefixes cannot decide. 0 is allowed only for identical names, and
    // any other result must share naturalCompare's sign.
    if (byPrefix == 0)
        QCOMPARE(a, b);
    else if (byPrefix)
        QCOMPARE((*byPrefix > 0) - (*byPrefix < 0), sign);
}

// Many names alike in their first characters, so that the prefixes often
// decide: letters in both cases, digits with zeros, punctuation, a control
// character, non-ASCII letters of each code length and a character outside
// the first plane. Where the prefixes call two names the same, they must be.
void TestResultRows::prefixesAgreeWithNames()
{
    // The alphabet ends in one surrogate pair, U+10400 as two UTF-16 units, which the picker keeps
    // together.
    const QString alphabet = QStringLiteral("aAbB0019-._\u0001\u00e9\u00c9\u0416\u212a\u8a9e\U00010400");
    // A fixed seed makes the 20000 pairs the same on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    const auto randomName = [&] {
        QString name;
        // bounded(1, 12) excludes 12, so names are 1 to 11 picks long.
        for (int length = random.bounded(1, 12); length > 0; --length) {
            const qsizetype at = random.bounded(alphabet.size());
            // A pick on either half of the pair appends both halves, so randomName never leaves a
            // lone surrogate.
            name += QChar::isHighSurrogate(alphabet[at].unicode()) || QChar::isLowSurrogate(alphabet[at].unicode())
                ? alphabet.right(2)
                : QString(alphabet[at]);
        }
        return name;
    };
    // The second name is often the first as it is or changed in one place,
    // so that same names and names alike to their end come up.
    const auto relatedName = [&](QString name) {
        // Each of the four cases has chance 1 in 4: a new name, the same name, one character
        // added, or one unit replaced.
        switch (random.bounded(4)) {
        case 0:
            return randomName();
        case 1:
            return name;
        case 2:
            return name + randomName().left(1);
        default:
            // The replacement comes from the first ten alphabet units: letters in both cases,
            // digits with zeros, "-" and ".".
            name[random.bounded(name.size())] = alphabet[random.bounded(10)];
            return name;
        }
    };
    for (int pair = 0; pair < 20000; ++pair) {
        const QString a = randomName(), b = relatedName(a);
        const std::optional<int> byPrefix =
            ResultOrder::comparePrefixes(ResultOrder::namePrefix(a), ResultOrder::namePrefix(b));
        const int byName = ResultOrder::naturalCompare(a, b);
        // An empty prefix result always agrees. 0 must mean the names are identical; otherwise its
        // sign must match the full comparison's.
        const bool agrees = !byPrefix || (*byPrefix == 0 ? a == b : (*byPrefix < 0) == (byName < 0));
        if (!agrees)
            QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(a, b)));
    }
}

// Names of every length (empty, longer than a block of names, non-BMP,
// escaped bytes), folders shared by runs of rows and coming back later.
void TestResultRows::storeKeepsEveryRowExactly()
{
    // 300000 characters is longer than a block of names, so the store must keep a name that spans
    // its blocks.
    const QString longName(300000, u'x');
    // The rows cover an empty name, a position past 32 bits, negative size and time, and an emoji
    // followed by an escaped byte. Folders repeat and return: /one/, /one/, /two/, /one/, /two/.
    const QList<ResultRow> rows{
        {QStringLiteral("a.txt"), QStringLiteral("/one/"), 1, 2, ResultRow::Finding::NotTested, 0},
        {QString(), QStringLiteral("/one/"), 0, 0, ResultRow::Finding::Position, 3000000000},
        {longName, QStringLiteral("/two/"), -1, -2, ResultRow::Finding::CriteriaMatched, 0},
        {QStringLiteral("\U0001F600") + QChar(0xDCE9), QStringLiteral("/one/"), 5, 6, ResultRow::Finding::NotTested, 0},
        {QStringLiteral("after the long one"), QStringLiteral("/two/"), 7, 8, ResultRow::Finding::Position, 9},
    };
    ResultStore store;
    // Two rounds check that a cleared store is filled again with the same results.
    for (int round = 0; round < 2; ++round) {
        for (const ResultRow &row : rows)
            store.add(row);
        QCOMPARE(store.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // row(i) is compared field by field; view(i).name must show the same text as a
            // QStringView.
            const ResultRow kept = store.row(i);
            QCOMPARE(kept.name, rows[i].name);
            QCOMPARE(kept.folder, rows[i].folder);
            QCOMPARE(kept.size, rows[i].size);
            QCOMPARE(kept.modifiedMs, rows[i].modifiedMs);
            QCOMPARE(kept.finding, rows[i].finding);
            QCOMPARE(kept.position, rows[i].position);
            QCOMPARE(store.view(i).name, QStringView(rows[i].name));
        }
        // After clear, size must be 0 before the second round adds the rows again.
        store.clear();
        QCOMPARE(store.size(), 0);
    }
}

QTEST_GUILESS_MAIN(TestResultRows)
#include "tst_resultrows.moc"
