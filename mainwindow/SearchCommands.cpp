// The search buttons of the main window, Search, Stop and Clear, and the
// window's answers to the search it runs.
#include "mainwindow/Form1.h"

#include "system/files/FileNameCodec.h"
#include "system/search/SearchRun.h"
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"
#include "widgets/AnimationControl.h"
#include "widgets/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString clipFile = QStringLiteral("search.avi");
// The clip the program ships, played when there is none in the current folder.
const QString shippedClip = QStringLiteral(":/search.avi");

} // namespace

void Form1::resetSearch()
{
    ListView1->ListItems().Clear();
    search->stop();
    idx = 0;
    setPanelText(3, QStringLiteral("Not searching"));
    setPanelText(4, QStringLiteral("Reset"));
    Command1->setEnabled(true);
    if (!Animation1->open(clipFile))
        Animation1->open(shippedClip);
}

void Form1::Command1_Click()
{
    resetSearch();
    buildExclude();
    wkgetfile(txtSearch->text());

    applyHiddenFilesOption();
    // From here on the first failure ends the command, leaving the window
    // as the reset left it.
    if (!dirList->setPath(txtDrive->currentText()))
        return;
    const QString selected = dirList->List(dirList->ListIndex());
    if (dirList->Path() != selected) {
        dirList->setPath(selected);
        return;
    }
    filList->setPattern(txtSearch->text());
    const QString startFolder = dirList->Path();

    setPanelText(3, QStringLiteral("Searching..."));
    Command1->setEnabled(false);
    Animation1->play();
    Command2->setEnabled(true);
    cmdReset->setEnabled(false);

    ListView1->setSearchedText(contentQuery());
    startSearchProgress();
    searchDir(startFolder, QString());
    endSearchProgress();

    setPanelText(4, QStringLiteral("%1 file(s)").arg(getLVI()));
    setPanelText(3, QStringLiteral("Not Searching"));
    Command1->setEnabled(true);
    Animation1->play(0, 0, 0);
    Animation1->stop();
    filList->setPath(dirList->Path());
    filList->Refresh();
    Command2->setEnabled(false);
    cmdReset->setEnabled(true);
}

void Form1::Command2_Click()
{
    search->stop();
}

void Form1::cmdReset_Click()
{
    resetSearch();
}

short Form1::searchDir(const QString &folder, const QString &returnFolder)
{
    return search->run(folder, returnFolder);
}

bool Form1::isSearching() const
{
    return search->isSearching();
}

// The file list follows the folder list into every folder it shows.
void Form1::dirList_Change()
{
    filList->setPath(dirList->Path());
    filList->Refresh();
}

bool Form1::subFoldersWanted()
{
    return chkSubDir->checkState() != Qt::Unchecked;
}

void Form1::showFolder(const QString &folderText)
{
    setPanelText(1, FileNameCodec::displayText(folderText));
}

void Form1::addResult(ResultRow row)
{
    ListView1->ListItems().Add(std::move(row));
}

qsizetype Form1::getLVI()
{
    return ListView1->ListItems().Count();
}

// The search timer stays disabled: the walk yields to the event loop by
// itself. Its tick has nothing to do.
void Form1::tmr_search_Timer()
{
}
