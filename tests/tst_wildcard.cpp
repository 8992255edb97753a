/*
 * Checks wildcard matching three ways: WildcardPattern::matches, the free wildcardMatch and
 * WildcardStreamMatcher fed one code point at a time. One table of pattern, text and expected
 * verdict drives both the whole-text test and the streaming test, since streamMatcherAgrees_data
 * simply reruns matches_data, so every row must come out the same in all three. Further tests
 * cover the stream matcher's early verdicts (failedForGood, matchesForGood), its reset, and
 * patterns with many stars over very long text that must finish at once. feedText is the bridge
 * from QString to the stream matcher, joining surrogate pairs into single code points and passing
 * unpaired halves on by themselves.
 */
#include "TextSamples.h"
#include "core/criteria/WildcardMatch.h"

#include <QTest>

namespace {

// Feeds `text` one character at a time, a lone surrogate being one.
void feedText(WildcardStreamMatcher &matcher, QStringView text)
{
    // The index moves by two after a joined pair and by one otherwise, so each code unit is fed
    // exactly once.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            matcher.feed(QChar::surrogateToUcs4(text[i], text[i + 1]));
            // Skips the low half already consumed by the join.
            ++i;
        } else {
            // An unpaired surrogate is fed as its own 16-bit value, so the stream matcher counts
            // it as one character, just as the whole-text matcher does in the "? a lone surrogate"
            // row.
            matcher.feed(text[i].unicode());
        }
    }
}

} // namespace

class TestWildcard : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    // Reusing the table makes the stream matcher answer every row that the two whole-text matchers
    // answer.
    void streamMatcherAgrees_data() { matches_data(); }
    void streamMatcherAgrees();
    void streamMatcherDecidesEarly_data();
    void streamMatcherDecidesEarly();
    void streamMatcherResets();
    void manyStarsDoNotBacktrackForever();
};

// expected is a whole-text verdict: the pattern must account for every character, as the "whole
// text: longer" and "shorter" rows show.
void TestWildcard::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // grinBig's code point lies between grin's and tears', which the "range of pairs" row relies
    // on.
    const QString grin = QStringLiteral("\U0001F600");    // 😀, a surrogate pair
    const QString grinBig = QStringLiteral("\U0001F601"); // 😁
    const QString tears = QStringLiteral("\U0001F602");   // 😂

    QTest::newRow("literal") << "abc"
                             << "abc" << true;
    QTest::newRow("literal differs") << "abc"
                                     << "abd" << false;
    QTest::newRow("case matters") << "abc"
                                  << "ABC" << false;
    QTest::newRow("whole text: longer") << "abc"
                                        << "abcd" << false;
    QTest::newRow("whole text: shorter") << "abc"
                                         << "ab" << false;
    // An empty pattern matches the empty text and nothing else.
    QTest::newRow("empty pattern, empty text") << ""
                                               << "" << true;
    QTest::newRow("empty pattern, some text") << ""
                                              << "a" << false;
    QTest::newRow("non-ASCII literal") << "grüße"
                                       << "grüße" << true;

    QTest::newRow("? one character") << "a?c"
                                     << "abc" << true;
    QTest::newRow("? not zero") << "a?c"
                                << "ac" << false;
    QTest::newRow("? not two") << "a?c"
                               << "abbc" << false;
    // No character is special to ?, a line break included; the same holds for * across lines.
    QTest::newRow("? a line break") << "a?c"
                                    << "a\nc" << true;
    QTest::newRow("? a surrogate pair") << "a?c"
                                        << "a" + grin + "c" << true;
    QTest::newRow("?? not a surrogate pair") << "a??c"
                                             << "a" + grin + "c" << false;
    QTest::newRow("? a lone surrogate") << "a?c"
                                        << "a" + lone(0xDC80) + "c" << true;
    QTest::newRow("?? a lone high before a letter") << "??" << lone(0xD83D) + "x" << true;

    QTest::newRow("* alone, empty text") << "*"
                                         << "" << true;
    QTest::newRow("* alone, lines") << "*"
                                    << "one\ntwo\r\n"
                                    << true;
    QTest::newRow("* none") << "a*c"
                            << "ac" << true;
    QTest::newRow("* many") << "a*c"
                            << "abbbc" << true;
    QTest::newRow("* end must match") << "a*c"
                                      << "abbbd" << false;
    QTest::newRow("* across lines") << "a*c"
                                    << "a\n\nc" << true;
    QTest::newRow("*x* inside") << "*x*"
                                << "aaxaa" << true;
    QTest::newRow("*x* missing") << "*x*"
                                 << "aaaa" << false;
    QTest::newRow("stars keep order") << "a*b*c"
                                      << "aXbYc" << true;
    QTest::newRow("stars wrong order") << "a*b*c"
                                       << "aXcYb" << false;
    QTest::newRow("needs two a") << "a*a"
                                 << "a" << false;
    // The first "ab" in "abab" must be given up so the last two letters can end the match.
    QTest::newRow("last piece retried") << "*ab"
                                        << "abab" << true;
    // Starting the "aab" piece at the first a fails at the third character; the match succeeds
    // only when it starts at the second a.
    QTest::newRow("retry after partial") << "*aab"
                                         << "aaab" << true;
    QTest::newRow("retry in the middle") << "*ab*cd"
                                         << "aabxcd" << true;
    QTest::newRow("* takes surrogate pair") << "a*b"
                                            << "a" + grin + "b" << true;
    // Since the pair is one character, a pattern ending in a lone low half cannot match by letting
    // * stop between the halves.
    QTest::newRow("* does not split a pair") << "*" + lone(0xDE00) << grin << false;
    QTest::newRow("double star") << "a**b"
                                 << "axyb" << true;
    // 63 letters put the star at the last position of the matcher's first word.
    QTest::newRow("star at a word boundary") << QString(63, u'a') + "*b" << QString(63, u'a') + "xyb" << true;

    // # stands for exactly one ASCII digit; the next rows reject a letter, a non-ASCII digit and a
    // missing character.
    QTest::newRow("# digit") << "x#"
                             << "x7" << true;
    QTest::newRow("# not a letter") << "x#"
                                    << "xa" << false;
    QTest::newRow("# ASCII digits only") << "#" << QStringLiteral("\u0663") << false;
    QTest::newRow("# not zero") << "a#"
                                << "a" << false;
    QTest::newRow("## two digits") << "##"
                                   << "09" << true;

    // A bracket list matches exactly one character from its members; a leading ! inverts it but
    // still needs one character.
    QTest::newRow("list in") << "[abc]"
                             << "b" << true;
    QTest::newRow("list out") << "[abc]"
                              << "d" << false;
    QTest::newRow("list one character only") << "[abc]"
                                             << "ab" << false;
    QTest::newRow("negated list out") << "[!abc]"
                                      << "d" << true;
    QTest::newRow("negated list in") << "[!abc]"
                                     << "a" << false;
    QTest::newRow("negated list needs a character") << "x[!abc]"
                                                    << "x" << false;
    QTest::newRow("range inside") << "[a-c]"
                                  << "b" << true;
    QTest::newRow("range low end") << "[a-c]"
                                   << "a" << true;
    QTest::newRow("range high end") << "[a-c]"
                                    << "c" << true;
    QTest::newRow("range outside") << "[a-c]"
                                   << "d" << false;
    QTest::newRow("range is case sensitive") << "[A-Z]"
                                             << "q" << false;
    QTest::newRow("negated range") << "[!a-c]"
                                   << "b" << false;
    QTest::newRow("range and single") << "[a-cx]"
                                      << "x" << true;
    QTest::newRow("two ranges") << "[a-c0-9]"
                                << "5" << true;
    // A hyphen at the start, at the end or right after ! is a plain member, not a range marker.
    QTest::newRow("hyphen first") << "[-a]"
                                  << "-" << true;
    QTest::newRow("hyphen last") << "[a-]"
                                 << "-" << true;
    QTest::newRow("hyphen last, no range") << "[a-]"
                                           << "b" << false;
    QTest::newRow("hyphen after negation") << "[!-a]"
                                           << "-" << false;
    // This range runs from '-' to '0' in code order, which covers '/' in between.
    QTest::newRow("hyphen range start") << "[--0]"
                                        << "/" << true;
    // ! negates only as the list's first character; elsewhere it is a member.
    QTest::newRow("! not first is itself") << "[a!]"
                                           << "!" << true;
    QTest::newRow("!! excludes !") << "[!!]"
                                   << "!" << false;
    QTest::newRow("!! other") << "[!!]"
                              << "a" << true;
    // Inside brackets *, ?, # and [ lose their wildcard meaning and match only themselves.
    QTest::newRow("[*] literal star") << "a[*]"
                                      << "a*" << true;
    QTest::newRow("[*] not a wildcard") << "a[*]"
                                        << "ab" << false;
    QTest::newRow("[?] literal") << "[?]"
                                 << "?" << true;
    QTest::newRow("[?] not a wildcard") << "[?]"
                                        << "x" << false;
    QTest::newRow("[#] literal") << "[#]"
                                 << "#" << true;
    QTest::newRow("[#] not a digit") << "[#]"
                                     << "1" << false;
    QTest::newRow("[[] literal") << "[[]"
                                 << "[" << true;
    // A ] with no list open is a literal character.
    QTest::newRow("] outside") << "a]"
                               << "a]" << true;
    QTest::newRow("] alone") << "]"
                             << "]" << true;
    // The first ] closes the list, and the second is then matched literally.
    QTest::newRow("list then ]") << "[ab]]"
                                 << "a]" << true;
    // An empty list consumes no character at all, so "a[]b" matches "ab" and rejects "axb".
    QTest::newRow("[] is nothing") << "a[]b"
                                   << "ab" << true;
    QTest::newRow("[] takes no character") << "a[]b"
                                           << "axb" << false;
    QTest::newRow("[] alone, empty text") << "[]"
                                          << "" << true;
    QTest::newRow("[]] is a ]") << "[]]"
                                << "]" << true;
    QTest::newRow("*[]* collapses") << "*[]*"
                                    << "xyz" << true;

    // List members and range ends may be surrogate pairs, compared as whole code points.
    QTest::newRow("list with a pair") << "[" + grin + "]" << grin << true;
    QTest::newRow("list with a pair, other") << "[" + grin + "]" << grinBig << false;
    QTest::newRow("range of pairs") << "[" + grin + "-" + tears + "]" << grinBig << true;
    // é's code point falls between 'a' and grin's, so the mixed range holds it.
    QTest::newRow("BMP to pair range") << "[a-" + grin + "]" << QStringLiteral("\u00E9") << true;
    // A lone high half in a list is just that one code unit and does not stand for any pair that
    // begins with it.
    QTest::newRow("lone high in a list is not a pair") << "[" + lone(0xD83D) + "]" << grin << false;
    QTest::newRow("lone surrogate literal") << "x" + lone(0xDC80) << "x" + lone(0xDC80) << true;
    QTest::newRow("lone surrogate literal differs") << "x" + lone(0xDC80) << "x" + lone(0xDC81) << false;
    // Per the row name, the pair's high half by itself does not match the full pair.
    QTest::newRow("pair literal against its high half") << grin << lone(0xD83D) << false;

    // Malformed patterns, as the header documents them.
    QTest::newRow("unclosed [ is literal") << "a[bc"
                                           << "a[bc" << true;
    // An unclosed [ and everything after it are literal text, not a list.
    QTest::newRow("unclosed [ is not a list") << "a[bc"
                                              << "ab" << false;
    // Even a * after an unclosed [ is literal, so "a[xyz" fails.
    QTest::newRow("after unclosed [ all literal") << "a[*"
                                                  << "a[*" << true;
    QTest::newRow("after unclosed [ no star") << "a[*"
                                              << "a[xyz" << false;
    // A star before the unclosed [ keeps its wildcard meaning.
    QTest::newRow("star before unclosed [") << "*["
                                            << "abc[" << true;
    QTest::newRow("lone [") << "["
                            << "[" << true;
    QTest::newRow("unclosed [!") << "[!"
                                 << "[!" << true;
    // A reversed range matches nothing, not even its ends, but it still takes up one character,
    // and the list's other members still count.
    QTest::newRow("reversed range matches nothing") << "[z-a]"
                                                    << "m" << false;
    QTest::newRow("reversed range, not its ends") << "[z-a]"
                                                  << "a" << false;
    QTest::newRow("reversed range still a character") << "x[z-a]"
                                                      << "x" << false;
    QTest::newRow("reversed range, rest of list") << "[z-ax]"
                                                  << "x" << true;
    QTest::newRow("negated reversed range") << "[!z-a]"
                                            << "q" << true;
    // [! followed directly by ] negates an empty set, so it matches any single character but never
    // the empty text.
    QTest::newRow("[!] any one") << "[!]"
                                 << "q" << true;
    QTest::newRow("[!] one only") << "[!]"
                                  << "" << false;
}

void TestWildcard::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(WildcardPattern(pattern).matches(text), expected);
    // wildcardMatch takes the text first and the pattern second, the reverse of how the pattern is
    // built above.
    QCOMPARE(wildcardMatch(text, pattern), expected);
}

// Feeds the whole text; matchesSoFar then gives the verdict for everything fed so far.
void TestWildcard::streamMatcherAgrees()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);

    WildcardStreamMatcher matcher{WildcardPattern(pattern)};
    feedText(matcher, text);
    QCOMPARE(matcher.matchesSoFar(), expected);
}

// failedForGood means no continuation of the prefix can match; matchesForGood means every
// continuation will match.
void TestWildcard::streamMatcherDecidesEarly_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("matchedForGood");

    QTest::newRow("prefix differs") << "abc*"
                                    << "abd" << true << false;
    QTest::newRow("text too long") << "ab"
                                   << "abc" << true << false;
    // Once the prefix reaches a trailing *, any further text matches.
    QTest::newRow("final star reached") << "ab*"
                                        << "ab" << false << true;
    // After "xxabc" every fixed piece has been found and only * remains, so the match is settled.
    QTest::newRow("pieces found") << "*a?c*"
                                  << "xxabc" << false << true;
    QTest::newRow("pieces not yet found") << "*a?c*"
                                          << "xxab" << false << false;
    // "abcx" does not match yet, but a later "abc" could still end the text, so neither verdict is
    // settled.
    QTest::newRow("suffix can still come") << "*abc"
                                           << "abcx" << false << false;
    // Matching now does not settle anything, because one more character would break the match.
    QTest::newRow("exact match so far") << "abc"
                                        << "abc" << false << false;
}

void TestWildcard::streamMatcherDecidesEarly()
{
    QFETCH(QString, pattern);
    QFETCH(QString, prefix);
    QFETCH(bool, failed);
    QFETCH(bool, matchedForGood);

    WildcardStreamMatcher matcher{WildcardPattern(pattern)};
    feedText(matcher, prefix);
    QCOMPARE(matcher.failedForGood(), failed);
    QCOMPARE(matcher.matchesForGood(), matchedForGood);
}

// "zz" fails on its first character because the pattern starts with a literal a; after reset the
// matcher starts fresh and accepts "a1".
void TestWildcard::streamMatcherResets()
{
    WildcardStreamMatcher matcher{WildcardPattern(u"a#")};
    feedText(matcher, u"zz");
    QVERIFY(matcher.failedForGood());
    matcher.reset();
    feedText(matcher, u"a1");
    QVERIFY(matcher.matchesSoFar());
}

// Over 64 pattern positions, and with a backtracking algorithm this would
// practically never end; here it must take an instant.
void TestWildcard::manyStarsDoNotBacktrackForever()
{
    // The text is four million a's; the first pattern needs a final b and must be rejected
    // quickly, while the second must match.
    const QString text(4 * 1024 * 1024, u'a');
    QVERIFY(!WildcardPattern(u"*a*a*a*a*a*a*b").matches(text));
    QVERIFY(WildcardPattern(u"*a*a*a*a*a*a*").matches(text));

    // The pattern is 40 "*a" pieces followed by "*b", 82 characters in all.
    const QString longPattern = QStringLiteral("*a").repeated(40) + "*b";
    WildcardStreamMatcher matcher{WildcardPattern(longPattern)};
    // The first 100000 a's already satisfy all 40 pieces, but the text does not end in b, so it
    // does not match yet; feeding one b completes the match.
    feedText(matcher, QStringView(text).first(100'000));
    QVERIFY(!matcher.matchesSoFar());
    matcher.feed(U'b');
    QVERIFY(matcher.matchesSoFar());
}

// Needs no application object, unlike the widget tests.
QTEST_APPLESS_MAIN(TestWildcard)
#include "tst_wildcard.moc"
