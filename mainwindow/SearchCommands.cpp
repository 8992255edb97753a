// The search buttons of the main window: Search, Stop and Clear.
#include "mainwindow/Form1.h"

#include "system/ContentPrefetcher.h"
#include "system/DirList.h"
#include "system/FileList.h"
#include "widgets/AnimationControl.h"
#include "widgets/ListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <algorithm>

namespace {

const QString clipFile = QStringLiteral("search.avi");
// The clip the program ships, played when there is none in the current folder.
const QString shippedClip = QStringLiteral(":/search.avi");

// Threads that test files ahead of the walk: one a core, and never fewer
// than two, so that even a small machine keeps the disk busy with more than
// one read while the walk lists folders.
int prefetchWorkers()
{
    return std::clamp(QThread::idealThreadCount(), 2, 8);
}

} // namespace

void Form1::resetSearch()
{
    ListView1->ListItems().Clear();
    searching = 0;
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

    ListView1->setMatchLength(contentQuery().text.toUcs4().size());
    prefetcher = std::make_unique<ContentPrefetcher>(prefetchWorkers());
    startSearchProgress();
    searchDir(startFolder, QString());
    prefetchedFolder.reset();
    prefetcher.reset();
    // The walk leaves the flag set when it runs to its end; the window is
    // idle again from here on.
    searching = 0;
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
    searching = 0;
}

void Form1::cmdReset_Click()
{
    resetSearch();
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
