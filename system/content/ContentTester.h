#pragma once

#include "core/search/ContentSearch.h"

#include <atomic>

// The content test of files on disk: opens each file without ever blocking
// on it and reads it through one ContentSearch, which keeps the compiled
// query and its buffers for every file of a search.
class ContentTester {
public:
    static constexpr qsizetype defaultChunkSize = ContentSearch::defaultChunkSize;

    // `chunkSize`: bytes read at a time (see ContentSearch).
    explicit ContentTester(ContentQuery query, qsizetype chunkSize = defaultChunkSize);

    const ContentQuery &query() const { return search_.query(); }

    // Tests the open file `fd`, reading it from its start with pread and
    // leaving it open. Anything but a regular file is not readable, so pipes
    // and devices never block.
    ContentOutcome testFd(int fd);

    // Once `cancelled` is set, tests under way end as unreadable.
    void setCancelFlag(const std::atomic<bool> *cancelled) { cancelled_ = cancelled; }

private:
    ContentSearch search_;
    const std::atomic<bool> *cancelled_ = nullptr;
};
