#pragma once

#include "system/walk/FolderReader.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Lets go of the folder listings a walk is done with on a thread of its
// own: the last hold on a listing closes its folder and frees its names,
// which took about a twelfth of a listing walk's own time. The walk hands
// them over in batches, so that it wakes the thread once every many folders.
class ListingReleaser {
public:
    ListingReleaser();
    // Lets go of what was handed over, and waits for the thread.
    ~ListingReleaser();
    ListingReleaser(const ListingReleaser &) = delete;
    ListingReleaser &operator=(const ListingReleaser &) = delete;

    void release(std::shared_ptr<const FolderListing> listing);

private:
    using Batch = std::vector<std::shared_ptr<const FolderListing>>;

    void handOver();
    void letGo();

    Batch batch_; // the walk's, not yet handed over
    std::mutex mutex_;
    std::condition_variable handed_;
    Batch handedOver_;
    bool stopping_ = false;
    std::thread thread_;
};
