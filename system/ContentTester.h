#pragma once

#include "core/TextDecoding.h"
#include "core/WildcardMatch.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct ContentQuery {
    QString text;            // as typed; already lower-cased with simpleLower when ignoreCase
    bool ignoreCase = false;
    bool criteria = false;   // false: find the text; true: the whole content must match `text` as a wildcard pattern
};

struct ContentOutcome {
    bool readable = false; // false: the file could not be opened or read, and nothing else counts
    qint64 found = 0;      // find: 1-based character position of the first occurrence, 0 if none;
                           // criteria: 1 if the whole content matches, 0 if not
};

// Tests the content of files against one query, reading each file as text
// (see TextDecoding.h) in chunks, so memory stays bounded whatever the file
// size, and stopping as soon as the answer is known. One tester serves
// every file of a search: it keeps the compiled query and its buffers. Not
// for use by two threads at once.
//
// The text and the literal pieces of a pattern are looked for with memmem
// in bytes where a byte match is always a character match:
//   - case-sensitive, in a UTF-8 file: the file's own bytes, not decoded;
//   - ignoring case, pieces of pure ASCII, in a UTF-8 file: the file's bytes
//     with ASCII letters (and the two other letters whose lower case is
//     ASCII) lower-cased, not decoded either;
//   - otherwise: each character decoded, lower-cased when asked, and written
//     as UTF-8 (surrogates and escaped bytes too, as three bytes each).
// Before converting a UTF-8 file, the longest run of digits and signs in the
// text, if any, is looked for in the file's own bytes: most files lack it.
// A wildcard pattern with no ?, # or list is matched piece by piece between
// its stars. Any other pattern runs over the decoded characters, in files
// that have its longest literal run.
class ContentTester {
public:
    static constexpr qsizetype DefaultChunkSize = 128 * 1024;

    // `chunkSize`: bytes read at a time (at least 4, so that a byte order
    // mark fits in the first read).
    explicit ContentTester(ContentQuery query, qsizetype chunkSize = DefaultChunkSize);

    const ContentQuery &query() const { return query_; }

    // `nativePath`: the file's path as bytes for open(2). Anything but a
    // regular file is not readable, so pipes and devices never block.
    ContentOutcome test(const QByteArray &nativePath);
    // The same for an open file; reads it from its start with pread and
    // leaves it open.
    ContentOutcome testFd(int fd);

private:
    const SimpleLowerTable *lowerTable() const { return lower_ ? &*lower_ : nullptr; }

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
    std::optional<SimpleLowerTable> lower_;        // when ignoring case
    std::vector<char> readBuffer_;
    std::vector<char> textBuffer_; // the converted text, made only when needed
};
