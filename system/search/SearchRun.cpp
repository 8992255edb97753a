#include "system/search/SearchRun.h"

#include "system/content/ContentPrefetcher.h"
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"
#include "system/walk/ListingReleaser.h"
#include "system/walk/SharedFacts.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Threads that test files ahead of the walk: two a core, up to eight. A
// worker waiting for the disk leaves its core to the other, so that files
// not in memory yet are read several at a time; with the files in memory,
// a worker without a file to test gives its core up at once.
int prefetchWorkers()
{
    return std::clamp(2 * QThread::idealThreadCount(), 2, 8);
}

// The files a folder must have for the reading of their facts to be shared:
// the helper takes a few microseconds to set to work, in which the walk
// reads the facts of a few files itself.
constexpr size_t leastFilesToShareFacts = 4;

} // namespace

SearchRun::SearchRun(DirList &dirList, FileList &filList, SearchHost &host)
    : dirList_(dirList)
    , filList_(filList)
    , host_(host)
{
}

SearchRun::~SearchRun() = default;

void SearchRun::setExclusions(const QStringList &patterns)
{
    exclusions_ = WildcardPatternList(patterns);
}

short SearchRun::run(const QString &folder, const QString &returnFolder)
{
    filesExamined_ = 0;
    releaser_ = std::make_unique<ListingReleaser>();
    const short outcome = FolderWalk(dirList_, filList_, *this).run(folder, returnFolder);
    prefetchedFolder_.reset();
    sharedFacts_.reset();
    prefetcher_.reset();
    listing_.reset();
    releaser_.reset();
    searching_ = false;
    return outcome;
}

bool SearchRun::folderTurn()
{
    searching_ = true;
    QCoreApplication::processEvents();
    return searching_;
}

// The walk comes to the folder's files, and steps through them without a
// turn of the event loop: the criteria cannot change before it is done.
void SearchRun::showFolder(const QString &folderText)
{
    host_.showFolder(folderText);
    selectFolderFiles();
}

// The folder's files that the file steps will test, and the sharing of
// their content tests with the workers; the folder before is done with.
void SearchRun::selectFolderFiles()
{
    prefetchedFolder_.reset();
    sharedFacts_.reset();
    const qsizetype count = filList_.ListCount();
    selected_.assign(size_t(count), false);
    // After Stop the steps test nothing.
    if (!searching_)
        return;
    query_ = host_.contentQuery();
    releaser_->release(std::exchange(listing_, filList_.currentListing()));
    const bool testsContent = !query_.text.isEmpty();
    std::vector<size_t> shared;
    for (qsizetype i = 0; i < count; ++i) {
        // The size rule reads the file's status, which the file's own step
        // then takes from the list rather than read it again.
        if ((!exclusions_.isEmpty() && exclusions_.anyMatches(filList_.List(i))) || !host_.solveSize(i))
            continue;
        selected_[size_t(i)] = true;
        if (testsContent || !filList_.factsRead(i))
            shared.push_back(filList_.listingIndex(i));
    }
    // A single file leaves nothing to share.
    if (testsContent && shared.size() > 1) {
        // A search of names alone never starts the workers.
        if (!prefetcher_)
            prefetcher_ = std::make_unique<ContentPrefetcher>(prefetchWorkers());
        prefetchedFolder_ = prefetcher_->prefetch(listing_, std::move(shared), query_);
    } else if (!testsContent && shared.size() >= leastFilesToShareFacts && dirList_.readsAhead()) {
        sharedFacts_ = std::make_shared<SharedFacts>(listing_, std::move(shared));
        dirList_.shareFacts(sharedFacts_);
    }
}

void SearchRun::fileStep(qsizetype index, const QString &folderText)
{
    ++filesExamined_;
    if (!selected_[size_t(index)])
        return;
    ResultRow row{filList_.List(index), folderText, 0, 0, ResultRow::Finding::NotTested, 0};
    if (!query_.text.isEmpty()) {
        const ContentOutcome outcome = testContent(index);
        // A file whose content cannot be read cannot be said to match.
        if (!outcome.readable || outcome.found == 0)
            return;
        row.finding = query_.criteria ? ResultRow::Finding::CriteriaMatched : ResultRow::Finding::Position;
        row.position = outcome.found;
    }
    // A file that has gone since the folder was listed is not listed.
    const std::optional<FileFacts> facts = factsOf(index);
    if (!facts)
        return;
    row.size = facts->size;
    row.modifiedMs = facts->modifiedMs;
    host_.addResult(std::move(row));
}

// The answer of a worker, where one took the file's test; the walk's own
// test otherwise.
ContentOutcome SearchRun::testContent(qsizetype index)
{
    const size_t listed = filList_.listingIndex(index);
    if (prefetchedFolder_) {
        if (const std::optional<ContentOutcome> outcome = prefetchedFolder_->take(listed))
            return *outcome;
    }
    return tester_.test(*listing_, listed, query_);
}

// As the helper read them, where it did; as the list reads them otherwise,
// which keeps what the size rule read.
std::optional<FileFacts> SearchRun::factsOf(qsizetype index)
{
    if (sharedFacts_) {
        const SharedFacts::Answer answer = sharedFacts_->take(filList_.listingIndex(index));
        if (answer.read)
            return answer.facts;
    }
    return filList_.facts(index);
}
