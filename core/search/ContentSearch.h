#pragma once

#include "core/criteria/WildcardMatch.h"
#include "core/search/AnchoredSearch.h"
#include "core/search/ByteSource.h"
#include "core/search/ContentQuery.h"
#include "core/search/SearchStream.h"
#include "core/text/SimpleLower.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

// Tests the content of files against one query, reading each file as text
// (see TextDecoding.h) in chunks, so memory stays bounded whatever the file
// size, and stopping as soon as the answer is known. One search serves
// every file of a search: it keeps the compiled query and its buffers. Not
// for use by two threads at once.
//
// The text and the literal pieces of a pattern are looked for with findBytes
// in bytes where a byte match is always a character match (see TextForm):
//   - case-sensitive, in a UTF-8 file: the file's own bytes, not decoded;
//   - ignoring case, pieces of pure ASCII, in a UTF-8 file: the file's bytes
//     with ASCII letters (and the two other letters whose lower case is
//     ASCII) lower-cased, not decoded either;
//   - otherwise: each character decoded, lower-cased when asked, and written
//     as UTF-8 (surrogates and escaped bytes too, as three bytes each).
// A text to find ignoring case in a UTF-8 file is looked for around its
// longest run of ASCII characters in the file's own bytes instead, where it
// has one long enough (see AnchoredSearch). Before converting a UTF-8 file,
// the longest run of digits and signs in the text, if any, is looked for in
// the file's own bytes: most files lack it.
// A wildcard pattern with no ?, # or list is matched piece by piece between
// its stars. Any other pattern runs over the decoded characters, in files
// that have its longest literal run.
class ContentSearch {
public:
    static constexpr qsizetype defaultChunkSize = 128 * 1024;

    // `chunkSize`: bytes read at a time (at least 4, so that a byte order
    // mark fits in the first read).
    explicit ContentSearch(ContentQuery query, qsizetype chunkSize = defaultChunkSize);

    const ContentQuery &query() const { return query_; }
    qsizetype chunkSize() const { return chunkSize_; }

    // Reads `file` from its start. Unreadable when a read fails.
    ContentOutcome test(ByteSource &file);
    // Every occurrence of the text to find in `file`, read from its start,
    // at the positions the test counts (0-based here): `found` has each,
    // in order, overlapping ones included, until it returns false. Nothing
    // for a wildcard pattern.
    void forEachOccurrence(ByteSource &file, const std::function<bool(qint64)> &found);

private:
    const SimpleLowerTable *lowerTable() const { return lower_; }
    // The buffers a stream in `form` reads and searches through.
    SearchStream::Buffers buffersFor(TextForm form);
    // The answer for a UTF-8 file by the anchored search, or nothing when it
    // cannot tell; `firstChunk` then holds the file's first bytes again.
    std::optional<ContentOutcome> testAnchored(ByteSource &file, qsizetype &firstChunk, EncodingMark mark);

    ContentQuery query_;
    qsizetype chunkSize_;
    // In the normalised byte form: the text to find; the literal text
    // before, between and after the stars of a pattern; or, for a pattern
    // with other wildcards, its longest literal run.
    std::vector<QByteArray> pieces_;
    bool piecesAreUtf8_ = true;  // no surrogate in them, so a file's own UTF-8 can be searched
    bool piecesAreAscii_ = true; // so that ignoring case needs no decoding
    QByteArray caselessRun_;     // digits and signs of the pieces, looked for first when ignoring case
    qsizetype keptBytes_ = 0;    // the most a window keeps from one chunk to the next
    std::optional<WildcardStreamMatcher> matcher_; // patterns that are not just pieces
    std::optional<AnchoredSearch> anchored_;       // texts to find ignoring case
    const SimpleLowerTable *lower_ = nullptr;      // when ignoring case
    std::vector<char> readBuffer_;
    std::vector<char> textBuffer_; // the converted text, made only when needed
};
