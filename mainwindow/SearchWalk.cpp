// The main window's part in the folder walk of a search (see FolderWalk):
// the event-loop turn at every folder and the test of each file listed.
#include "mainwindow/Form1.h"

#include "core/ResultRow.h"
#include "core/SimpleLower.h"
#include "core/WildcardMatch.h"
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

void Form1::showFolder(const QString &folderText)
{
    setPanelText(1, FileNameCodec::displayText(folderText));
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
