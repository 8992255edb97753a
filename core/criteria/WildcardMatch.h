#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// Wildcard patterns, matched against a whole text, one character (code
// point) at a time. A surrogate pair is one character, and so is a lone
// surrogate.
//
//   ?        any one character
//   *        any run of characters, line breaks included, or none
//   #        any one digit 0-9
//   [list]   any one character in the list; [!list] any one character not
//            in it. "a-z" in a list is every character from a to z, both
//            included. A hyphen first or last in the list, a '!' anywhere
//            but first, and ?, *, # or [ stand for themselves.
//   []       nothing: it matches zero characters
//   ]        outside a list stands for itself
//   other    only itself, compared by code, so case matters
//
// Malformed patterns:
//   - a '[' with no ']' after it stands for itself, and so does everything
//     after it: "a[*" matches only the text "a[*";
//   - a range written high to low ("z-a") stands for no character; the
//     rest of its list still counts, so "[z-ax]" matches only "x", "[z-a]"
//     matches no character at all and "[!z-a]" matches any one;
//   - "[!]" is a list that excludes nothing: it matches any one character.
//
// Matching takes at most O(len(text) x len(pattern)) steps whatever the
// pattern.

struct WildcardRange {
    char32_t first;
    char32_t last;
};

struct WildcardToken {
    enum class Kind { Literal, AnyCharacter, Digit, List, Star };

    Kind kind = Kind::Literal;
    char32_t literal = 0;              // Literal only
    bool negated = false;              // List only
    std::vector<WildcardRange> ranges; // List only; a single character is a range of one

    // Whether this token consumes `c`. A star consumes every character.
    bool accepts(char32_t c) const;
};

// A pattern compiled once and matched against many texts.
class WildcardPattern {
public:
    explicit WildcardPattern(QStringView pattern);

    bool matches(QStringView text) const;

    // The compiled form: no empty lists, never two stars in a row.
    const std::vector<WildcardToken> &tokens() const { return tokens_; }

private:
    std::vector<WildcardToken> tokens_;
};

// Patterns compiled once, any of which a text may match.
class WildcardPatternList {
public:
    WildcardPatternList() = default;
    explicit WildcardPatternList(const QStringList &patterns);

    bool anyMatches(QStringView text) const;
    bool isEmpty() const { return patterns_.empty(); }

private:
    std::vector<WildcardPattern> patterns_;
};

// Matches a pattern against a text that arrives one character at a time, so
// a text of any length can be matched in bounded memory. It follows every
// way the pattern could have matched so far at once, one bit per pattern
// position, so each character costs O(len(pattern) / 64).
class WildcardStreamMatcher {
public:
    explicit WildcardStreamMatcher(WildcardPattern pattern);

    const WildcardPattern &pattern() const { return pattern_; }

    // Back to the start of a new, empty text.
    void reset();
    void feed(char32_t c);

    // The text so far matches the whole pattern.
    bool matchesSoFar() const { return isActive(pattern_.tokens().size()); }
    // No continuation of the text can match any more.
    bool failedForGood() const { return noneActive_; }
    // Every continuation of the text matches (a final star has been reached).
    bool matchesForGood() const { return endsWithStar_ && isActive(pattern_.tokens().size() - 1); }

private:
    using Word = std::uint64_t;
    static constexpr std::size_t wordBits = 64;

    bool isActive(std::size_t position) const { return (active_[position / wordBits] >> (position % wordBits)) & 1; }
    void step(const Word *accepting);
    const Word *positionsAccepting(char32_t c);

    WildcardPattern pattern_;
    bool endsWithStar_ = false;
    std::size_t words_ = 0;   // words per set of positions (tokens + 1 bits)
    std::vector<Word> stars_; // positions whose token is a star
    std::vector<Word> ascii_; // per ASCII character, the positions whose token accepts it
    std::vector<Word> other_; // the same for otherCharacter_, the last other character looked up
    char32_t otherCharacter_ = 0;
    std::vector<Word> active_; // positions the text so far can have reached
    bool noneActive_ = false;
};

bool wildcardMatch(QStringView text, QStringView pattern);
