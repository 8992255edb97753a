#include "system/walk/FolderReadAhead.h"

#include "core/threads/SpinPause.h"
#include "system/walk/SharedFacts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Enough to keep well ahead of a walk that tests every file it lists
// (the walk is faster in some parts of a tree than in others, and 4,096
// names left it waiting on /usr: 1.25 times the time), and little beside
// what the walk holds: each listing holds its folder open, and folders of
// many files hold many names (a million rows in folders of a thousand
// files took 152 bytes a row at their peak with no bound on names, 143
// with this one). One folder is always let through, however many names
// it has.
constexpr size_t mostFoldersAhead = 128;
constexpr size_t mostNamesAhead = 32768;

// The folders the thread must be ahead of the walk to help with facts: a
// walk that catches up lists its folder itself, and the thread then drops
// what it read and starts again from there. Helping at any distance, the
// walk listed one folder in nine itself on many small folders and one in
// twelve on /usr; one in 230 and one in 390 with this.
constexpr size_t leastFoldersAheadToHelp = 8;

// How long the thread looks out for facts to help with before it sleeps.
constexpr auto factsWatchTime = std::chrono::microseconds(500);

size_t namesOf(const FolderListing &listing)
{
    return listing.subFolders.size() + listing.files.size();
}

using Frame = FolderReadAhead::WalkLevel;

// Which folders the frames are, so that a folder that contains itself is
// found at once at any depth.
std::multiset<FolderListing::Id> idsOf(const std::vector<Frame> &frames)
{
    std::multiset<FolderListing::Id> ids;
    for (const Frame &frame : frames)
        ids.insert(frame.listing->id());
    return ids;
}

} // namespace

struct FolderReadAhead::Shared {
    struct Entry {
        std::shared_ptr<const FolderListing> parent;
        QByteArrayView name; // among the parent's sub-folders
        std::shared_ptr<const FolderListing> listing;
    };

    std::mutex mutex;
    std::condition_variable roomMade;
    std::deque<Entry> entries;             // in the order the walk enters the folders
    std::atomic<size_t> entriesQueued = 0; // entries.size(), read without the lock
    size_t names = 0;                      // in the listings of `entries`
    bool stopping = false;
    bool finished = false;
    // Facts of the folder the walk is at, to help with; `factsHanded`
    // tells without the lock that there are some, `factsShared` that the
    // walk has handed over some in this search.
    std::shared_ptr<SharedFacts> facts;
    std::atomic<bool> factsHanded = false;
    bool factsShared = false;
    // Where the walk is, when the reading is to go on from there;
    // `walkMoved` tells without the lock.
    std::vector<WalkLevel> walkPlace;
    std::atomic<bool> walkMoved = false;

    // Under the lock: the listings read ahead go untaken.
    void dropEntries()
    {
        entries.clear();
        entriesQueued.store(0, std::memory_order_relaxed);
        names = 0;
    }
};

FolderReadAhead::FolderReadAhead(std::shared_ptr<const FolderListing> start, bool pseudoAllowed)
    : shared_(std::make_shared<Shared>())
{
    std::thread(read, shared_, std::move(start), pseudoAllowed).detach();
}

FolderReadAhead::~FolderReadAhead()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->dropEntries();
    }
    shared_->roomMade.notify_all();
}

std::shared_ptr<const FolderListing> FolderReadAhead::take(const FolderListing &parent, QByteArrayView name)
{
    std::shared_ptr<const FolderListing> listing;
    bool halfEmpty = false;
    {
        const std::lock_guard lock(shared_->mutex);
        std::deque<Shared::Entry> &entries = shared_->entries;
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Shared::Entry &entry) {
            return entry.parent->id() == parent.id() && entry.name == name;
        });
        if (found == entries.end())
            return nullptr;
        // The folders before it were passed by.
        for (auto passed = entries.begin(); passed != found + 1; ++passed)
            shared_->names -= namesOf(*passed->listing);
        listing = std::move(found->listing);
        entries.erase(entries.begin(), found + 1);
        shared_->entriesQueued.store(entries.size(), std::memory_order_relaxed);
        halfEmpty = entries.size() <= mostFoldersAhead / 2 && shared_->names <= mostNamesAhead / 2;
    }
    // A reader waiting for room is woken once the queue is half empty, not
    // at every folder: a wake-up costs the walk more than a listing.
    if (halfEmpty)
        shared_->roomMade.notify_one();
    return FolderReader::isUnchanged(parent, name.data(), *listing) ? listing : nullptr;
}

bool FolderReadAhead::finished() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->finished;
}

void FolderReadAhead::followWalk(std::vector<WalkLevel> place)
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->walkPlace = std::move(place);
        shared_->walkMoved.store(true, std::memory_order_relaxed);
        shared_->dropEntries();
    }
    shared_->roomMade.notify_one();
}

void FolderReadAhead::shareFacts(std::shared_ptr<SharedFacts> facts)
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->facts = std::move(facts);
        shared_->factsHanded.store(true, std::memory_order_relaxed);
        shared_->factsShared = true;
    }
    shared_->roomMade.notify_one();
}

// Once the walk has handed over facts, it hands over more every few tens
// of microseconds, which is less than it takes to wake a sleeping thread:
// the thread looks out for them a while before it sleeps.
template <typename Ready>
bool FolderReadAhead::waitHelping(Shared &shared, std::unique_lock<std::mutex> &lock, Ready ready)
{
    for (;;) {
        if (shared.stopping)
            return false;
        if (shared.facts) {
            const std::shared_ptr<SharedFacts> facts = std::move(shared.facts);
            shared.factsHanded.store(false, std::memory_order_relaxed);
            lock.unlock();
            facts->help();
            lock.lock();
            continue;
        }
        if (ready())
            return true;
        if (shared.factsShared) {
            lock.unlock();
            awaitFactsBriefly(shared);
            lock.lock();
            if (shared.factsHanded.load(std::memory_order_relaxed))
                continue;
        }
        shared.roomMade.wait(lock, [&] { return shared.stopping || shared.facts || ready(); });
    }
}

void FolderReadAhead::awaitFactsBriefly(const Shared &shared)
{
    const auto until = std::chrono::steady_clock::now() + factsWatchTime;
    while (!shared.factsHanded.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < until) {
        for (int pause = 0; pause < 64; ++pause)
            spinPause();
    }
}

// The walk's order, depth first, from where the walk last said it is. A
// full queue waits until the walk has taken half of it; a search's end
// stops the reading at the next folder. Once every folder is read, the
// thread helps with facts until the search ends or the walk moves to where
// nothing was read.
void FolderReadAhead::read(const std::shared_ptr<Shared> &shared, std::shared_ptr<const FolderListing> start,
                           bool pseudoAllowed)
{
    const size_t startSubFolders = start->subFolders.size();
    std::vector<Frame> frames{{std::move(start), startSubFolders}};
    while (readInWalkOrder(*shared, frames, pseudoAllowed)) {
        std::unique_lock lock(shared->mutex);
        shared->finished = true;
        if (!waitHelping(*shared, lock, [&] { return shared->walkMoved.load(std::memory_order_relaxed); }))
            return;
        shared->finished = false;
        frames = takeWalkPlace(*shared);
    }
}

// False when the search ends.
bool FolderReadAhead::readInWalkOrder(Shared &shared, std::vector<WalkLevel> &frames, bool pseudoAllowed)
{
    std::multiset<FolderListing::Id> framesIds = idsOf(frames);
    while (!frames.empty()) {
        const bool helpsWithFacts = shared.factsHanded.load(std::memory_order_relaxed)
            && shared.entriesQueued.load(std::memory_order_relaxed) >= leastFoldersAheadToHelp;
        if (helpsWithFacts || shared.walkMoved.load(std::memory_order_relaxed)) {
            std::unique_lock lock(shared.mutex);
            if (!waitHelping(shared, lock, [] { return true; }))
                return false;
            if (shared.walkMoved.load(std::memory_order_relaxed)) {
                frames = takeWalkPlace(shared);
                framesIds = idsOf(frames);
            }
            continue;
        }
        Frame &frame = frames.back();
        if (frame.subFoldersLeft == 0) {
            framesIds.erase(framesIds.find(frame.listing->id()));
            frames.pop_back();
            continue;
        }
        const std::shared_ptr<const FolderListing> parent = frame.listing;
        const QByteArrayView name = parent->subFolders[--frame.subFoldersLeft];
        std::optional<FolderListing> child = FolderReader::readChild(*parent, name.data(), pseudoAllowed);
        // A folder that contains itself through a bind mount is left to the
        // walk, which lists nothing in it.
        if (!child || framesIds.contains(child->id()))
            continue;
        auto listing = std::make_shared<const FolderListing>(std::move(*child));
        {
            std::unique_lock lock(shared.mutex);
            const auto hasRoom = [&] {
                return shared.walkMoved.load(std::memory_order_relaxed) || shared.entries.empty()
                    || (shared.entries.size() < mostFoldersAhead && shared.names < mostNamesAhead);
            };
            // A listing read goes to the walk before any help with facts.
            const bool room = (!shared.stopping && hasRoom()) || waitHelping(shared, lock, hasRoom);
            if (!room)
                return false;
            // Read where the walk no longer goes.
            if (shared.walkMoved.load(std::memory_order_relaxed))
                continue;
            shared.names += namesOf(*listing);
            shared.entries.push_back({parent, name, listing});
            shared.entriesQueued.store(shared.entries.size(), std::memory_order_relaxed);
        }
        const size_t subFolders = listing->subFolders.size();
        framesIds.insert(listing->id());
        frames.push_back({std::move(listing), subFolders});
    }
    return true;
}

std::vector<FolderReadAhead::WalkLevel> FolderReadAhead::takeWalkPlace(Shared &shared)
{
    shared.walkMoved.store(false, std::memory_order_relaxed);
    return std::move(shared.walkPlace);
}
