#pragma once

#include "core/document/PlainTextDocument.h"
#include "core/search/ContentSearch.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The occurrences of a text to find in the viewer's document, found by the
// content test's own matchers, so that letter case and character positions
// are the test's: the document is read whole segments at a time, each run
// of them as a file of its own that starts with the document's byte order
// mark.
//
// Positions are characters of the document. An occurrence may run past
// the end of the range asked for; it is found when it starts in it. A
// `stop` set from another thread ends a search early, with nothing found.
// Not for use by two threads at once; copies of the document share it
// safely.
class DocumentSearch {
public:
    DocumentSearch(const ContentQuery &query, PlainTextDocument document);

    // The characters of an occurrence; 0 for a query that finds nothing (an
    // empty text, or a wildcard pattern).
    qint64 matchLength() const { return matchLength_; }

    // The occurrences that start in [from, to).
    std::vector<qint64> occurrencesIn(qint64 from, qint64 to, const std::atomic<bool> *stop = nullptr);
    // The first occurrence that starts after `position`, and the last that
    // starts before it.
    std::optional<qint64> next(qint64 position, const std::atomic<bool> *stop = nullptr);
    std::optional<qint64> previous(qint64 position, const std::atomic<bool> *stop = nullptr);

private:
    // Calls `found` with each occurrence that starts in [from, to), in order,
    // until it returns false.
    void forEachIn(qint64 from, qint64 to, const std::function<bool(qint64)> &found, const std::atomic<bool> *stop);

    ContentSearch search_;
    PlainTextDocument document_;
    qint64 matchLength_ = 0;
};
