#pragma once

#include "core/criteria/WildcardMatch.h"
#include "system/content/ListingTester.h"
#include "system/search/SearchHost.h"
#include "system/walk/FolderReader.h"
#include "system/walk/FolderWalk.h"

#include <memory>
#include <vector>

class ContentPrefetcher;
class DirList;
class FileList;
class ListingReleaser;
struct FolderListing;
class PrefetchedFolder;
class SharedFacts;

// One search after another through a folder tree: the walk (see
// FolderWalk), with the folder list and the file list following it, the
// test of each file against the exclusions, the size and the content, and
// the workers that test contents ahead of the walk. The walk yields to the
// event loop once a folder, where Stop can end it.
class SearchRun : private FolderWalkHost {
public:
    SearchRun(DirList &dirList, FileList &filList, SearchHost &host);
    ~SearchRun() override;

    // The patterns of the names left out (letter case matters), for the
    // searches from now on.
    void setExclusions(const QStringList &patterns);

    // Searches `folder`, which the folder list shows, then points the
    // folder list at `returnFolder` unless it is empty. Returns when the walk
    // ends or Stop was handled; -1 when it was handled on entering `folder`.
    short run(const QString &folder, const QString &returnFolder);
    // Ends the search under way at its next turn of the event loop.
    void stop() { searching_ = false; }
    bool isSearching() const { return searching_; }
    // The files the search under way, or the last one, has stepped through.
    qint64 filesExamined() const { return filesExamined_; }

private:
    bool folderTurn() override;
    bool searchGoesOn() const override { return searching_; }
    bool subFoldersWanted() override { return host_.subFoldersWanted(); }
    void showFolder(const QString &folderText) override;
    void fileStep(qsizetype index, const QString &folderText) override;

    void selectFolderFiles();
    ContentOutcome testContent(qsizetype index);
    std::optional<FileFacts> factsOf(qsizetype index);

    DirList &dirList_;
    FileList &filList_;
    SearchHost &host_;
    WildcardPatternList exclusions_;
    bool searching_ = false;
    qint64 filesExamined_ = 0;
    // The folder whose files the walk steps through: its listing, which of
    // its files pass the exclusions and the size criterion, and the query
    // their contents are tested for.
    std::shared_ptr<const FolderListing> listing_;
    std::vector<bool> selected_;
    ContentQuery query_;
    ListingTester tester_;
    // Tests the selected files on other threads, sharing the tests with the
    // walk; there only while a search runs.
    std::unique_ptr<ContentPrefetcher> prefetcher_;
    std::shared_ptr<PrefetchedFolder> prefetchedFolder_;
    // The facts of the folder's files, shared with the thread that reads
    // folders ahead, in a search that tests no content.
    std::shared_ptr<SharedFacts> sharedFacts_;
    // Lets go of the listings of the folders done with; there only while a
    // search runs.
    std::unique_ptr<ListingReleaser> releaser_;
};
