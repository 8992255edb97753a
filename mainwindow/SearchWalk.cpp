// The folder walk of a search and the test of each file it lists.
//
// The walk keeps its own stack of folder visits instead of recursing, so a
// tree of any depth walks in bounded stack space; the order of visits and
// of the event-loop turns is that of a recursive walk: sub-folders from the
// last listed to the first, each walked whole, then the folder's own files.
#include "mainwindow/Form1.h"

#include "system/DirList.h"
#include "system/FileList.h"
#include "widgets/ListView.h"
#include "core/ResultText.h"
#include "core/SimpleLower.h"
#include "core/WildcardMatch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

struct Form1::FolderVisit {
    QString folder;
    QString returnFolder;
    qsizetype subFoldersLeft = 0;
};

short Form1::searchDir(const QString &folder, const QString &returnFolder)
{
    std::vector<FolderVisit> visits;
    if (!enterFolder(folder, returnFolder, visits))
        return -1;
    while (!visits.empty()) {
        const size_t current = visits.size() - 1;
        if (visits[current].subFoldersLeft == 0 || searching != -1) {
            finishFolder(visits[current]);
            visits.pop_back();
            continue;
        }
        const QString savedFolder = dirList->Path();
        // The folder list shows this folder again unless a sub-folder could
        // not be left; a folder that has gone meanwhile ends its sub-folders.
        if (dirList->Path() != visits[current].folder && !dirList->setPath(visits[current].folder)) {
            visits[current].subFoldersLeft = 0;
            continue;
        }
        const qsizetype subFolder = --visits[current].subFoldersLeft;
        // A sub-folder that vanished or cannot be entered is passed over.
        if (subFolder >= dirList->ListCount() || !dirList->setPath(dirList->List(subFolder)))
            continue;
        if (!enterFolder(dirList->Path(), savedFolder, visits)) {
            // Stop was handled on entering the sub-folder: this folder ends
            // at once, without its files and without going back up.
            visits.pop_back();
        }
    }
    return 0;
}

// The file list follows the folder list into every folder it shows.
void Form1::dirList_Change()
{
    filList->setPath(dirList->Path());
    filList->Refresh();
}

// The start of a folder visit: the one turn of the event loop per folder,
// then the sub-folders to visit. False when Stop was handled in that turn.
bool Form1::enterFolder(const QString &folder, const QString &returnFolder, std::vector<FolderVisit> &visits)
{
    searching = -1;
    QCoreApplication::processEvents();
    if (searching == 0)
        return false;
    const qsizetype subFolders = chkSubDir->checkState() == Qt::Unchecked ? 0 : dirList->ListCount();
    visits.push_back({folder, returnFolder, subFolders});
    return true;
}

// The end of a folder visit: the folder's own files, then back up.
void Form1::finishFolder(const FolderVisit &visit)
{
    const qsizetype fileCount = filList->ListCount();
    if (fileCount > 0) {
        const QString folderText = ResultText::folderText(dirList->Path());
        setPanelText(1, folderText);
        for (qsizetype i = 0; i < fileCount; ++i)
            fileStep(i, folderText);
    }
    if (!visit.returnFolder.isEmpty())
        dirList->setPath(visit.returnFolder);
}

void Form1::fileStep(qsizetype index, const QString &folderText)
{
    const QString name = filList->List(index);
    if (isExcluded(name))
        return;
    if (!solveSize(index) || searching != -1)
        return;

    ContentQuery query;
    query.ignoreCase = chkSCase->checkState() == Qt::Unchecked;
    query.criteria = chkSearch[1]->isChecked();
    workStr = txtSString->text();
    if (query.ignoreCase)
        workStr = simpleLower(workStr);

    ResultRow row{name, folderText, 0, 0, ResultRow::Finding::NotTested, 0};
    if (!workStr.isEmpty()) {
        query.text = workStr;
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

ContentOutcome Form1::testContent(qsizetype index, const ContentQuery &query)
{
    const ContentQuery *current = contentTester ? &contentTester->query() : nullptr;
    if (!current || current->text != query.text || current->ignoreCase != query.ignoreCase
        || current->criteria != query.criteria)
        contentTester = std::make_unique<ContentTester>(query);
    const FileDescriptor file(filList->openFile(index));
    if (file.get() < 0)
        return ContentOutcome{};
    return contentTester->testFd(file.get());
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
