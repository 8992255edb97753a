#include "system/content/ContentPrefetcher.h"

#include "core/threads/SpinPause.h"
#include "system/content/ListingTester.h"

#include <chrono>

namespace {

// How long an idle worker keeps looking for jobs before it sleeps. The walk
// queues a folder's files every few tens of microseconds, and a worker woken
// from sleep takes about as long to start: by then the walk has tested a
// small folder's files itself.
constexpr auto jobWatchTime = std::chrono::microseconds(300);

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

bool PrefetchedFolder::begin(size_t index)
{
    quint8 state = Queued;
    return answers_[index].state.compare_exchange_strong(state, Running, std::memory_order_acq_rel);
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
    jobQueued_.notify_all();
    for (std::thread &worker : workers_)
        worker.join();
}

std::shared_ptr<PrefetchedFolder> ContentPrefetcher::prefetch(std::shared_ptr<const FolderListing> listing,
                                                              const std::vector<size_t> &files,
                                                              const ContentQuery &query)
{
    auto folder = std::make_shared<PrefetchedFolder>(std::move(listing), query);
    for (const size_t index : files)
        folder->answers_[index].state.store(PrefetchedFolder::Queued, std::memory_order_relaxed);
    {
        const std::lock_guard lock(mutex_);
        for (const size_t index : files)
            jobs_.push_back({folder, index});
        queuedJobs_.store(jobs_.size(), std::memory_order_relaxed);
    }
    jobQueued_.notify_all();
    return folder;
}

void ContentPrefetcher::work()
{
    ListingTester tester(&cancelled_);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty() && !stopping_) {
            lock.unlock();
            awaitJobsBriefly();
            lock.lock();
        }
        jobQueued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        const Job job = std::move(jobs_.back());
        jobs_.pop_back();
        queuedJobs_.store(jobs_.size(), std::memory_order_relaxed);
        // A folder the walk has finished is gone; its jobs are dropped.
        const std::shared_ptr<PrefetchedFolder> folder = job.folder.lock();
        if (!folder || !folder->begin(job.index))
            continue;
        lock.unlock();
        folder->finish(job.index, tester.test(*folder->listing(), job.index, folder->query()));
        lock.lock();
    }
}

void ContentPrefetcher::awaitJobsBriefly()
{
    const auto until = std::chrono::steady_clock::now() + jobWatchTime;
    // Yielding leaves the processor to the walk where workers outnumber cores.
    while (queuedJobs_.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}
