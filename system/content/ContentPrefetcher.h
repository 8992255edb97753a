#pragma once

#include "core/search/ContentQuery.h"
#include "system/walk/FolderReader.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The content tests of one folder's files, shared between the walk and the
// workers while the walk steps through the folder.
class PrefetchedFolder {
public:
    PrefetchedFolder(std::shared_ptr<const FolderListing> listing, ContentQuery query);

    const FolderListing *listing() const { return listing_.get(); }
    const ContentQuery &query() const { return query_; }

    // The outcome for file `index` of the listing; waits for a test under
    // way. Nothing when the walk must test the file itself: it was not
    // queued, or its test had not begun (it stays with the walk then).
    std::optional<ContentOutcome> take(size_t index);

private:
    friend class ContentPrefetcher;

    enum State : quint8 { NotQueued, Queued, Running, Done, Taken };
    struct Answer {
        std::atomic<quint8> state = NotQueued;
        ContentOutcome outcome;
    };

    // By a worker: the next file it may test, from the last queued down,
    // which then runs; nothing once the walk has come to the files left.
    std::optional<size_t> beginNext();
    void finish(size_t index, ContentOutcome outcome);

    const std::shared_ptr<const FolderListing> listing_;
    const ContentQuery query_;
    std::unique_ptr<Answer[]> answers_;
    // The files queued, in the order the walk steps through them; the
    // workers claim them from the end, each once.
    std::vector<size_t> queued_;
    std::atomic<std::ptrdiff_t> unclaimed_ = 0;
    std::mutex waiting_;
    std::condition_variable finished_;
};

// Workers that share the content tests of a folder with the walk. When the
// walk comes to a folder's files it queues them here and steps through them
// from the first, testing each file that no worker has begun, while the
// workers take them from the last: the two meet in the middle, and nobody
// waits but at the meeting point. The workers claim files without a lock,
// and meet the lock only once a folder.
//
// Nobody can tell the workers are there: no turn of the event loop falls
// within a folder's files, so the criteria cannot change while they are
// shared, and each file is tested, by whoever tests it, while the walk is
// at that folder, as the walk alone would have tested it.
class ContentPrefetcher {
public:
    explicit ContentPrefetcher(int workers);
    // Stops the workers; a test under way ends at its next read.
    ~ContentPrefetcher();

    // Queues files `files` (indexes into the listing's files, in the order the
    // walk steps through them) for `query`. The answers last as long as the
    // folder returned; tests not begun by then are dropped.
    std::shared_ptr<PrefetchedFolder> prefetch(std::shared_ptr<const FolderListing> listing, std::vector<size_t> files,
                                               const ContentQuery &query);

private:
    void work();
    // The folder queued after the one numbered `seen`, once there is one;
    // null when the workers stop.
    std::shared_ptr<PrefetchedFolder> awaitFolderAfter(quint64 &seen);

    std::mutex mutex_;
    std::condition_variable folderQueued_;
    // The folder whose files are shared now, and how many were queued so
    // far (read without the lock by the workers that watch for the next).
    std::shared_ptr<PrefetchedFolder> current_;
    std::atomic<quint64> foldersQueued_ = 0;
    bool stopping_ = false;
    std::atomic<bool> cancelled_ = false;
    std::vector<std::thread> workers_;
};
