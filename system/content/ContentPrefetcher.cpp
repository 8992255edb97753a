#include "system/content/ContentPrefetcher.h"

#include "core/threads/SpinPause.h"
#include "system/content/ListingTester.h"

#include <chrono>

namespace {

// How long an idle worker watches for the next folder before it sleeps. The
// walk queues a folder's files every few tens of microseconds, and a worker woken
// from sleep takes about as long to start: by then the walk has tested a
// small folder's files itself.
constexpr auto folderWatchTime = std::chrono::microseconds(300);

// How long the walk watches for the end of a worker's test before it
// sleeps: about 30 microseconds, longer than most tests of a small file.
constexpr int runningWatchTries = 2048;

} // namespace

PrefetchedFolder::PrefetchedFolder(std::shared_ptr<const FolderListing> listing, ContentQuery query)
    : listing_(std::move(listing))
    , query_(std::move(query))
    , answers_(std::make_unique<Answer[]>(listing_->files.size()))
{
}

std::optional<ContentOutcome> PrefetchedFolder::take(size_t index)
{
    Answer &answer = answers_[index];
    quint8 state = Queued;
    // Not begun: the walk tests the file itself rather than wait.
    if (answer.state.compare_exchange_strong(state, Taken, std::memory_order_acq_rel))
        return std::nullopt;
    // A test under way mostly ends within microseconds: watching for its end
    // spares the walk a sleep and a wake-up.
    const auto ended = [&] {
        state = answer.state.load(std::memory_order_acquire);
        return state != Running;
    };
    if (!spinUntil(ended, runningWatchTries)) {
        std::unique_lock lock(waiting_);
        finished_.wait(lock, [&answer] { return answer.state.load(std::memory_order_acquire) == Done; });
        state = Done;
    }
    if (state != Done)
        return std::nullopt;
    answer.state.store(Taken, std::memory_order_relaxed);
    return answer.outcome;
}

std::optional<size_t> PrefetchedFolder::beginNext()
{
    const std::ptrdiff_t claimed = unclaimed_.fetch_sub(1, std::memory_order_relaxed) - 1;
    if (claimed < 0)
        return std::nullopt;
    const size_t index = queued_[size_t(claimed)];
    quint8 state = Queued;
    // Taken: the walk has come to this file, and so to every file before.
    if (!answers_[index].state.compare_exchange_strong(state, Running, std::memory_order_acq_rel)) {
        unclaimed_.store(0, std::memory_order_relaxed);
        return std::nullopt;
    }
    return index;
}

void PrefetchedFolder::finish(size_t index, ContentOutcome outcome)
{
    Answer &answer = answers_[index];
    answer.outcome = outcome;
    {
        // Under the lock, so that a walk about to wait cannot miss the news.
        const std::lock_guard lock(waiting_);
        answer.state.store(Done, std::memory_order_release);
    }
    finished_.notify_all();
}

ContentPrefetcher::ContentPrefetcher(int workers)
{
    for (int worker = 0; worker < workers; ++worker)
        workers_.emplace_back([this] { work(); });
}

ContentPrefetcher::~ContentPrefetcher()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cancelled_ = true;
    folderQueued_.notify_all();
    for (std::thread &worker : workers_)
        worker.join();
}

std::shared_ptr<PrefetchedFolder> ContentPrefetcher::prefetch(std::shared_ptr<const FolderListing> listing,
                                                              std::vector<size_t> files, const ContentQuery &query)
{
    auto folder = std::make_shared<PrefetchedFolder>(std::move(listing), query);
    for (const size_t index : files)
        folder->answers_[index].state.store(PrefetchedFolder::Queued, std::memory_order_relaxed);
    folder->unclaimed_.store(std::ptrdiff_t(files.size()), std::memory_order_relaxed);
    folder->queued_ = std::move(files);
    {
        const std::lock_guard lock(mutex_);
        current_ = folder;
        foldersQueued_.fetch_add(1, std::memory_order_release);
    }
    folderQueued_.notify_all();
    return folder;
}

void ContentPrefetcher::work()
{
    ListingTester tester(&cancelled_);
    quint64 seen = 0;
    while (const std::shared_ptr<PrefetchedFolder> folder = awaitFolderAfter(seen)) {
        while (const std::optional<size_t> index = folder->beginNext())
            folder->finish(*index, tester.test(*folder->listing(), *index, folder->query()));
    }
}

std::shared_ptr<PrefetchedFolder> ContentPrefetcher::awaitFolderAfter(quint64 &seen)
{
    const auto queued = [&] { return foldersQueued_.load(std::memory_order_acquire) != seen; };
    const auto until = std::chrono::steady_clock::now() + folderWatchTime;
    // Yielding leaves the processor to the walk where workers outnumber cores.
    while (!queued() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    std::unique_lock lock(mutex_);
    folderQueued_.wait(lock, [&] { return stopping_ || queued(); });
    if (stopping_)
        return nullptr;
    seen = foldersQueued_.load(std::memory_order_relaxed);
    return current_;
}
