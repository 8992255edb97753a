#pragma once

#include <QString>

#include <vector>

class DirList;
class FileList;

// What the folder walk asks of the window that runs it. The window reads
// its controls at every call, so a change made while the walk runs counts
// from the next folder or file on.
class FolderWalkHost {
public:
    virtual ~FolderWalkHost() = default;

    // The one turn of the event loop per folder, on entering it; false when
    // the search was stopped during the turn.
    virtual bool folderTurn() = 0;
    // Whether the search still goes on: false once it was stopped.
    virtual bool searchGoesOn() const = 0;
    // Whether the sub-folders of the folder just entered are searched too.
    virtual bool subFoldersWanted() = 0;
    // The folder whose files are about to be tested, as its folder text.
    virtual void showFolder(const QString &folderText) = 0;
    // Tests entry `index` of the file list, a file in the folder shown.
    virtual void fileStep(qsizetype index, const QString &folderText) = 0;
};

// The walk of a search through a folder tree, with the folder list and the
// file list following it. It keeps its own stack of folder visits instead
// of recursing, so a tree of any depth walks in bounded stack space; the
// order of visits and of the event-loop turns is that of a recursive walk:
// sub-folders from the last listed to the first, each walked whole, then
// the folder's own files.
class FolderWalk {
public:
    FolderWalk(DirList &dirList, FileList &filList, FolderWalkHost &host);

    // Walks `folder`, which the folder list shows, and then points the
    // folder list at `returnFolder` unless it is empty. -1 tells the caller
    // to abandon its own walk: the search was stopped on entering `folder`.
    // A folder that vanished or cannot be entered meanwhile is passed over.
    short run(const QString &folder, const QString &returnFolder);

private:
    // A folder being walked: where it stands on the folder list's way down
    // (see DirList::depth), so that the walk holds as much per level, and
    // takes as long, whatever the depth.
    struct Visit {
        size_t depth = 0;
        qsizetype subFoldersLeft = 0;
    };

    bool enterFolder();
    void finishFolder(size_t level);

    DirList &dirList_;
    FileList &filList_;
    FolderWalkHost &host_;
    std::vector<Visit> visits_;
    QString returnFolder_; // where the walk of the start folder goes back to
};
