// The main window's part in the folder walk of a search (see FolderWalk):
// the event-loop turn at every folder and the test of each file listed.
#include "mainwindow/Form1.h"

#include "core/ResultRow.h"
#include "core/SimpleLower.h"
#include "core/WildcardMatch.h"
#include "system/ContentPrefetcher.h"
#include "system/DirList.h"
#include "system/FileList.h"
#include "system/FileNameCodec.h"
#include "system/FolderWalk.h"
#include "widgets/ListView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

short Form1::searchDir(const QString &folder, const QString &returnFolder)
{
    return FolderWalk(*dirList, *filList, *this).run(folder, returnFolder);
}

// The file list follows the folder list into every folder it shows.
void Form1::dirList_Change()
{
    filList->setPath(dirList->Path());
    filList->Refresh();
}

bool Form1::folderTurn()
{
    searching = -1;
    QCoreApplication::processEvents();
    return searching != 0;
}

bool Form1::searchGoesOn() const
{
    return searching == -1;
}

bool Form1::subFoldersWanted()
{
    return chkSubDir->checkState() != Qt::Unchecked;
}

// The walk comes to the folder's files, and steps through them without a
// turn of the event loop.
void Form1::showFolder(const QString &folderText)
{
    setPanelText(1, FileNameCodec::displayText(folderText));
    shareContentTests();
}

// The folder's files the walk will test, as the criteria select them now,
// are shared with the prefetcher's workers; the folder before is done with.
void Form1::shareContentTests()
{
    prefetchedFolder.reset();
    const ContentQuery query = contentQuery();
    if (!prefetcher || query.text.isEmpty())
        return;
    std::vector<size_t> files;
    const qsizetype count = filList->ListCount();
    for (qsizetype i = 0; i < count; ++i) {
        // The size rule reads the file's status, which the file's own step
        // then takes from the list rather than read it again.
        if (!excludedByPatterns(filList->List(i)) && solveSize(i))
            files.push_back(filList->listingIndex(i));
    }
    // A single file leaves nothing to share.
    if (files.size() > 1)
        prefetchedFolder = prefetcher->prefetch(filList->currentListing(), files, query);
}

void Form1::fileStep(qsizetype index, const QString &folderText)
{
    ++filesExamined;
    const QString name = filList->List(index);
    if (isExcluded(name))
        return;
    if (!solveSize(index) || searching != -1)
        return;

    const ContentQuery query = contentQuery();
    workStr = query.text;

    ResultRow row{name, folderText, 0, 0, ResultRow::Finding::NotTested, 0};
    if (!workStr.isEmpty()) {
        const ContentOutcome outcome = testContent(index, query);
        // A file whose content cannot be read cannot be said to match.
        if (!outcome.readable || outcome.found == 0)
            return;
        row.finding = query.criteria ? ResultRow::Finding::CriteriaMatched : ResultRow::Finding::Position;
        row.position = outcome.found;
    }
    // A file that has gone since the folder was listed is not listed.
    const std::optional<FileFacts> facts = filList->facts(index);
    if (!facts)
        return;
    row.size = facts->size;
    row.modifiedMs = facts->modifiedMs;
    ListView1->ListItems().Add(std::move(row));
}

// The answer of a worker, where one took the file's test; the walk's own
// test otherwise.
ContentOutcome Form1::testContent(qsizetype index, const ContentQuery &query)
{
    if (const std::optional<ContentOutcome> outcome = prefetchedOutcome(index, query))
        return *outcome;
    if (!contentTester || contentTester->query() != query)
        contentTester = std::make_unique<ContentTester>(query);
    const FileDescriptor file(filList->openFile(index));
    if (file.get() < 0)
        return ContentOutcome{};
    return contentTester->testFd(file.get());
}

std::optional<ContentOutcome> Form1::prefetchedOutcome(qsizetype index, const ContentQuery &query)
{
    if (!prefetchedFolder || prefetchedFolder->listing() != filList->currentListing().get()
        || prefetchedFolder->query() != query)
        return std::nullopt;
    return prefetchedFolder->take(filList->listingIndex(index));
}

bool Form1::excludedByPatterns(const QString &name) const
{
    return std::any_of(excludeList.begin(), excludeList.end(),
                       [&name](const QString &pattern) { return wildcardMatch(name, pattern); });
}

bool Form1::isExcluded(const QString &name)
{
    const qint32 patternCount = qint32(excludeList.size());
    for (idx = 0; idx < patternCount; ++idx) {
        if (wildcardMatch(name, excludeList[idx]))
            return true;
    }
    return false;
}
