#include "system/walk/FolderWalk.h"

#include "core/results/ResultText.h"
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"

FolderWalk::FolderWalk(DirList &dirList, FileList &filList, FolderWalkHost &host)
    : dirList_(dirList)
    , filList_(filList)
    , host_(host)
{
}

short FolderWalk::run(const QString &folder, const QString &returnFolder)
{
    Q_ASSERT(dirList_.Path() == folder);
    visits_.clear();
    returnFolder_ = returnFolder;
    if (!enterFolder())
        return -1;
    if (visits_.back().subFoldersLeft > 0)
        dirList_.startReadAhead();
    while (!visits_.empty()) {
        const size_t current = visits_.size() - 1;
        if (visits_[current].subFoldersLeft == 0 || !host_.searchGoesOn()) {
            finishFolder(current);
            visits_.pop_back();
            continue;
        }
        // The folder list shows this folder again unless Stop was handled
        // on entering a sub-folder.
        if (dirList_.depth() != visits_[current].depth)
            dirList_.leaveTo(visits_[current].depth);
        const qsizetype subFolder = --visits_[current].subFoldersLeft;
        // A sub-folder that vanished or cannot be entered is passed over.
        if (!dirList_.enterSubFolder(subFolder))
            continue;
        if (!enterFolder()) {
            // Stop was handled on entering the sub-folder: this folder ends
            // at once, without its files and without going back up.
            visits_.pop_back();
        }
    }
    dirList_.stopReadAhead();
    return 0;
}

// The start of a folder visit: the one turn of the event loop per folder,
// then the sub-folders to visit. False when Stop was handled in that turn.
bool FolderWalk::enterFolder()
{
    if (!host_.folderTurn())
        return false;
    const bool subFoldersWanted = host_.subFoldersWanted();
    // Sub-folders turned off during the walk: nothing more to read ahead.
    if (!subFoldersWanted)
        dirList_.stopReadAhead();
    const qsizetype subFolders = subFoldersWanted ? dirList_.ListCount() : 0;
    visits_.push_back({dirList_.depth(), subFolders});
    return true;
}

// The end of a folder visit: the folder's own files, then back up to the
// folder it was entered from.
void FolderWalk::finishFolder(size_t level)
{
    const qsizetype fileCount = filList_.ListCount();
    if (fileCount > 0) {
        const QString folderText = ResultText::folderText(dirList_.Path());
        host_.showFolder(folderText);
        for (qsizetype i = 0; i < fileCount; ++i)
            host_.fileStep(i, folderText);
    }
    if (level > 0)
        dirList_.leaveTo(visits_[level - 1].depth);
    else if (!returnFolder_.isEmpty())
        dirList_.setPath(returnFolder_);
}
