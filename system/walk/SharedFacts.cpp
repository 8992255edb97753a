/*
 * Two threads share one folder's file facts through an atomic state for each entry. The walk
 * claims entries from the front by moving them from Open to Taken. The helper claims entries from
 * the back by moving them from Open to Reading. Whichever claims an entry first reads it.
 */
#include "system/walk/SharedFacts.h"

#include <thread>

SharedFacts::SharedFacts(std::shared_ptr<const FolderListing> listing, std::vector<size_t> files)
    : listing_(std::move(listing))
    , files_(std::move(files))
    , entries_(std::make_unique<Entry[]>(listing_->files.size()))
{
}

SharedFacts::Answer SharedFacts::take(size_t index)
{
    Entry &entry = entries_[index];
    quint8 state = Open;
    // A successful swap means the helper never reached this file, so an empty Answer leaves the
    // reading to the walk.
    if (entry.state.compare_exchange_strong(state, Taken, std::memory_order_acq_rel))
        return {};
    // Reading one file's status takes about a microsecond: waiting for it
    // costs less than going to sleep.
    while (state == Reading) {
        std::this_thread::yield();
        state = entry.state.load(std::memory_order_acquire);
    }
    entry.state.store(Taken, std::memory_order_relaxed);
    return {true, entry.facts};
}

void SharedFacts::help()
{
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        Entry &entry = entries_[*file];
        quint8 state = Open;
        // The first entry that is no longer Open ends the helper's run, so no file is read twice.
        if (!entry.state.compare_exchange_strong(state, Reading, std::memory_order_acq_rel))
            return;
        entry.facts = listing_->fileFacts(listing_->files.cString(*file));
        // The release store pairs with the walk's acquire load, so the facts are visible once Read
        // is seen.
        entry.state.store(Read, std::memory_order_release);
    }
}
