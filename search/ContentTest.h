#pragma once

#include "search/TextDecoding.h"
#include "search/WildcardMatch.h"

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
// Case-sensitive search in UTF-8 files looks for the text's UTF-8 bytes in
// the file's own bytes, without decoding them. Anything else is turned into
// a normalised byte form first: each character decoded, lower-cased when
// asked, and written as UTF-8 (surrogates and escaped bytes too, as three
// bytes each). Either way a byte match is a character match. A wildcard
// pattern with no ?, #, or list is matched the same way, piece by piece
// between its stars; any other pattern runs over the decoded characters.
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
    // In the normalised byte form: the text to find, or the literal text
    // before, between and after the stars of a pattern.
    std::vector<QByteArray> pieces_;
    bool piecesAreUtf8_ = true; // no surrogate in them, so a file's own UTF-8 can be searched
    qsizetype keptBytes_ = 0;   // the most a window keeps from one chunk to the next
    std::optional<WildcardStreamMatcher> matcher_; // patterns that are not just pieces
    std::optional<SimpleLowerTable> lower_;        // when ignoring case
    std::vector<char> readBuffer_;
    std::vector<char> textBuffer_; // the normalised form, made only when needed
};
