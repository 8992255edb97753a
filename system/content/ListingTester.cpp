/*
 * Opens each listed file through its listing and hands the descriptor to a ContentTester that
 * lives across calls.
 */
#include "system/content/ListingTester.h"

#include "system/content/ContentTester.h"
#include "system/files/FileDescriptor.h"
#include "system/walk/FolderReader.h"

ListingTester::ListingTester(const std::atomic<bool> *cancelled)
    : cancelled_(cancelled)
{
}

ListingTester::~ListingTester() = default;

ContentOutcome ListingTester::test(const FolderListing &listing, size_t index, const ContentQuery &query)
{
    // A new tester must get the cancel flag again, since the flag is held by the tester.
    if (!tester_ || tester_->query() != query) {
        tester_ = std::make_unique<ContentTester>(query);
        tester_->setCancelFlag(cancelled_);
    }
    const FileDescriptor file(listing.openFile(listing.files.cString(index)));
    // The descriptor is closed when file leaves scope, after the test.
    return file.isOpen() ? tester_->testFd(file.get()) : ContentOutcome{};
}
