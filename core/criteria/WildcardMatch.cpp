#include "core/criteria/WildcardMatch.h"

#include "core/text/CodePoints.h"

#include <algorithm>
#include <utility>

namespace {

using Kind = WildcardToken::Kind;

std::vector<char32_t> codePoints(QStringView text)
{
    std::vector<char32_t> codes;
    codes.reserve(text.size());
    forEachCharacter(text, [&codes](char32_t c) { codes.push_back(c); });
    return codes;
}

WildcardToken simpleToken(Kind kind, char32_t literal = 0)
{
    WildcardToken token;
    token.kind = kind;
    token.literal = literal;
    return token;
}

// The token for the characters between '[' and ']' (not empty).
WildcardToken listToken(const char32_t *begin, const char32_t *end)
{
    WildcardToken token;
    token.kind = Kind::List;
    if (*begin == U'!') {
        token.negated = true;
        ++begin;
    }
    while (begin != end) {
        const bool isRange = end - begin >= 3 && begin[1] == U'-';
        if (!isRange) {
            token.ranges.push_back({*begin, *begin});
            ++begin;
            continue;
        }
        if (begin[0] <= begin[2])
            token.ranges.push_back({begin[0], begin[2]});
        begin += 3;
    }
    return token;
}

std::vector<WildcardToken> compile(QStringView pattern)
{
    const std::vector<char32_t> codes = codePoints(pattern);
    const char32_t *const end = codes.data() + codes.size();
    std::vector<WildcardToken> tokens;
    for (const char32_t *p = codes.data(); p != end;) {
        switch (*p) {
        case U'*':
            if (tokens.empty() || tokens.back().kind != Kind::Star)
                tokens.push_back(simpleToken(Kind::Star));
            ++p;
            break;
        case U'?':
            tokens.push_back(simpleToken(Kind::AnyCharacter));
            ++p;
            break;
        case U'#':
            tokens.push_back(simpleToken(Kind::Digit));
            ++p;
            break;
        case U'[': {
            const char32_t *close = std::find(p + 1, end, U']');
            if (close == end) {
                for (; p != end; ++p)
                    tokens.push_back(simpleToken(Kind::Literal, *p));
                break;
            }
            if (close != p + 1)
                tokens.push_back(listToken(p + 1, close));
            p = close + 1;
            break;
        }
        default:
            tokens.push_back(simpleToken(Kind::Literal, *p));
            ++p;
            break;
        }
    }
    return tokens;
}

void setBit(std::uint64_t *bits, std::size_t position)
{
    bits[position / 64] |= std::uint64_t(1) << (position % 64);
}

} // namespace

bool WildcardToken::accepts(char32_t c) const
{
    switch (kind) {
    case Kind::Literal:
        return c == literal;
    case Kind::AnyCharacter:
    case Kind::Star:
        return true;
    case Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Kind::List: {
        const bool listed = std::any_of(ranges.begin(), ranges.end(), [c](const WildcardRange &range) {
            return c >= range.first && c <= range.last;
        });
        return listed != negated;
    }
    }
    return false;
}

WildcardPattern::WildcardPattern(QStringView pattern)
    : tokens_(compile(pattern))
{
}

// Greedy matching that remembers only the last star: when the tokens after
// it fail, the star takes one more character and they are tried again.
// Every token but the star takes exactly one character, so the leftmost
// place for the tokens after a star is always the best one, and giving up
// on earlier stars never helps.
bool WildcardPattern::matches(QStringView text) const
{
    constexpr std::size_t noStar = std::size_t(-1);
    const std::size_t count = tokens_.size();
    std::size_t token = 0;
    qsizetype index = 0;
    std::size_t lastStar = noStar;
    qsizetype starEnd = 0; // where the text after the last star's run starts

    while (index < text.size()) {
        if (token < count && tokens_[token].kind == Kind::Star) {
            lastStar = token++;
            starEnd = index;
            continue;
        }
        const CodePoint c = codePointAt(text, index);
        if (token < count && tokens_[token].accepts(c.code)) {
            ++token;
            index += c.units;
            continue;
        }
        if (lastStar == noStar)
            return false;
        starEnd += codePointAt(text, starEnd).units;
        index = starEnd;
        token = lastStar + 1;
    }
    while (token < count && tokens_[token].kind == Kind::Star)
        ++token;
    return token == count;
}

WildcardStreamMatcher::WildcardStreamMatcher(WildcardPattern pattern)
    : pattern_(std::move(pattern))
    , words_((pattern_.tokens().size() + 1 + wordBits - 1) / wordBits)
    , stars_(words_)
    , ascii_(128 * words_)
    , other_(words_)
    , active_(words_)
{
    const std::vector<WildcardToken> &tokens = pattern_.tokens();
    endsWithStar_ = !tokens.empty() && tokens.back().kind == Kind::Star;
    for (std::size_t position = 0; position < tokens.size(); ++position) {
        if (tokens[position].kind == Kind::Star) {
            setBit(stars_.data(), position);
            continue;
        }
        for (char32_t c = 0; c < 128; ++c) {
            if (tokens[position].accepts(c))
                setBit(&ascii_[c * words_], position);
        }
    }
    reset();
}

void WildcardStreamMatcher::reset()
{
    // Only the start is reached, and the position after it if a star can
    // skip there.
    std::fill(active_.begin(), active_.end(), 0);
    setBit(active_.data(), 0);
    const std::vector<WildcardToken> &tokens = pattern_.tokens();
    if (!tokens.empty() && tokens.front().kind == Kind::Star)
        setBit(active_.data(), 1);
    noneActive_ = false;
}

void WildcardStreamMatcher::feed(char32_t c)
{
    step(positionsAccepting(c));
}

// From each reached position, a token that accepts the character moves on
// to the next position, and a star stays; a star may also take no
// character, so the position after a reached star is reached too. Stars
// never follow each other, so one such skip is enough.
void WildcardStreamMatcher::step(const Word *accepting)
{
    Word movedCarry = 0;
    Word skippedCarry = 0;
    Word any = 0;
    for (std::size_t w = 0; w < words_; ++w) {
        const Word moving = active_[w] & accepting[w];
        Word next = (moving << 1) | movedCarry | (active_[w] & stars_[w]);
        const Word atStar = next & stars_[w];
        next |= (atStar << 1) | skippedCarry;
        movedCarry = moving >> (wordBits - 1);
        skippedCarry = atStar >> (wordBits - 1);
        active_[w] = next;
        any |= next;
    }
    noneActive_ = any == 0;
}

const WildcardStreamMatcher::Word *WildcardStreamMatcher::positionsAccepting(char32_t c)
{
    if (c < 128)
        return &ascii_[c * words_];
    if (c != otherCharacter_) {
        otherCharacter_ = c;
        std::fill(other_.begin(), other_.end(), 0);
        const std::vector<WildcardToken> &tokens = pattern_.tokens();
        for (std::size_t position = 0; position < tokens.size(); ++position) {
            if (tokens[position].kind != Kind::Star && tokens[position].accepts(c))
                setBit(other_.data(), position);
        }
    }
    return other_.data();
}

WildcardPatternList::WildcardPatternList(const QStringList &patterns)
{
    patterns_.reserve(size_t(patterns.size()));
    for (const QString &pattern : patterns)
        patterns_.emplace_back(pattern);
}

bool WildcardPatternList::anyMatches(QStringView text) const
{
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [text](const WildcardPattern &pattern) { return pattern.matches(text); });
}

bool wildcardMatch(QStringView text, QStringView pattern)
{
    return WildcardPattern(pattern).matches(text);
}
