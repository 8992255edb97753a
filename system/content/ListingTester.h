#pragma once

#include "core/search/ContentQuery.h"

#include <atomic>
#include <memory>

class ContentTester;
struct FolderListing;

// The content test of listed files, one after another: one ContentTester,
// made again only when the query changes, so that its compiled query and
// buffers serve every file of a search.
class ListingTester {
public:
    // Once `cancelled` is set, tests under way end as unreadable.
    explicit ListingTester(const std::atomic<bool> *cancelled = nullptr);
    ~ListingTester();

    // Tests file `index` of `listing` for `query`; a file that cannot be
    // opened is not readable.
    ContentOutcome test(const FolderListing &listing, size_t index, const ContentQuery &query);

private:
    const std::atomic<bool> *cancelled_;
    std::unique_ptr<ContentTester> tester_;
};
