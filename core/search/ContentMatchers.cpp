#include "core/search/ContentMatchers.h"

#include "core/criteria/WildcardMatch.h"
#include "core/text/SimpleLower.h"

#include <algorithm>
#include <limits>

namespace ContentMatchers {

namespace {

// Feeds the text to a pattern matcher until the answer is known, or until
// it has had `charactersLeft` characters.
struct MatcherSink {
    WildcardStreamMatcher &matcher;
    const SimpleLowerTable *lower = nullptr; // null: keep the case
    qint64 charactersLeft = std::numeric_limits<qint64>::max();
    bool decided = false;

    void character(char32_t c)
    {
        if (decided)
            return;
        matcher.feed(lower ? (*lower)(c) : c);
        decided = matcher.failedForGood() || matcher.matchesForGood() || --charactersLeft == 0;
    }

    void asciiRun(const char *bytes, qsizetype count)
    {
        for (qsizetype i = 0; i < count && !decided; ++i)
            character(char32_t(bytes[i]));
    }
};

} // namespace

qint64 findFirst(SearchStream &stream, QByteArrayView needle)
{
    const qint64 at = stream.skipPast(needle);
    return at < 0 ? 0 : stream.charactersBefore(at) + 1;
}

// Each position is counted on from the one before while the window still
// holds it, so that many occurrences close together cost one pass.
void forEachOccurrence(SearchStream &stream, QByteArrayView needle, const std::function<bool(qint64)> &found)
{
    if (needle.isEmpty())
        return;
    qint64 previousAt = -1;
    qint64 characters = 0;
    for (qint64 at; (at = stream.skipInto(needle)) >= 0; previousAt = at) {
        const std::optional<qint64> between = previousAt < 0 ? std::nullopt : stream.charactersBetween(previousAt, at);
        characters = between ? characters + *between : stream.charactersBefore(at);
        if (!found(characters))
            return;
    }
}

// Each piece in the middle is taken where it comes first, which is the best
// place, as it leaves the most text for the pieces after it.
bool matchPieces(SearchStream &stream, const std::vector<QByteArray> &pieces)
{
    if (!stream.consume(pieces.front()))
        return false;
    if (pieces.size() == 1)
        return stream.atEnd();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        if (stream.skipPast(pieces[i]) < 0)
            return false;
    }
    return stream.endsWith(pieces.back());
}

// The tokens before a pattern's first star take one character each, and a
// text that fails them fails for good.
bool startCanMatch(QByteArrayView firstChunk, EncodingMark mark, WildcardStreamMatcher &matcher,
                   const SimpleLowerTable *lower)
{
    const std::vector<WildcardToken> &tokens = matcher.pattern().tokens();
    const auto firstStar = std::find_if(tokens.begin(), tokens.end(), [](const WildcardToken &token) {
        return token.kind == WildcardToken::Kind::Star;
    });
    if (firstStar == tokens.begin())
        return true;
    matcher.reset();
    MatcherSink sink{matcher, lower, firstStar - tokens.begin()};
    ChunkDecoder(mark.encoding).feed(firstChunk.sliced(mark.length), sink);
    return !matcher.failedForGood();
}

bool matchPattern(ByteSource &file, char *buffer, qsizetype chunkSize, EncodingMark mark,
                  WildcardStreamMatcher &matcher, const SimpleLowerTable *lower)
{
    matcher.reset();
    MatcherSink sink{matcher, lower};
    ChunkDecoder decoder(mark.encoding);
    qsizetype markLeft = mark.length;
    while (!sink.decided) {
        const qsizetype got = file.read(buffer, chunkSize);
        if (got == 0) {
            decoder.finish(sink);
            break;
        }
        decoder.feed(QByteArrayView(buffer, got).sliced(markLeft), sink);
        markLeft = 0;
    }
    return matcher.matchesSoFar() || matcher.matchesForGood();
}

} // namespace ContentMatchers
