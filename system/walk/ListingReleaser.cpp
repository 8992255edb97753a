#include "system/walk/ListingReleaser.h"

#include <iterator>
#include <utility>

namespace {

// Folders a batch holds open: few beside the thousands a process may have,
// and enough that a wake-up costs the walk little a folder.
constexpr size_t batchSize = 64;

} // namespace

ListingReleaser::ListingReleaser()
    : thread_(&ListingReleaser::letGo, this)
{
    batch_.reserve(batchSize);
}

ListingReleaser::~ListingReleaser()
{
    handOver();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    handed_.notify_one();
    thread_.join();
}

void ListingReleaser::release(std::shared_ptr<const FolderListing> listing)
{
    if (!listing)
        return;
    batch_.push_back(std::move(listing));
    if (batch_.size() >= batchSize)
        handOver();
}

void ListingReleaser::handOver()
{
    {
        const std::lock_guard lock(mutex_);
        handedOver_.insert(handedOver_.end(), std::make_move_iterator(batch_.begin()),
                           std::make_move_iterator(batch_.end()));
    }
    batch_.clear();
    handed_.notify_one();
}

void ListingReleaser::letGo()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return stopping_ || !handedOver_.empty(); });
        // Stopping, with nothing left.
        if (handedOver_.empty())
            return;
        Batch released = std::exchange(handedOver_, {});
        lock.unlock();
        released.clear();
        lock.lock();
    }
}
