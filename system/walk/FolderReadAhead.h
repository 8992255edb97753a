#pragma once

#include "system/walk/FolderReader.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <vector>

class SharedFacts;

// Lists, on a thread of its own, the folders below a start folder in the
// order a walk enters them (sub-folders from the last listed to the first,
// each with its own sub-folders before the next), a bounded way ahead of
// the walk. The walk takes a listing only while its folder is still the
// one that was listed, unchanged since; otherwise it lists the folder
// itself. So what the walk sees is what it would have read itself, and
// reading ahead only moves the reading off the walk's thread.
//
// The same thread helps the walk read the sizes and times of the files of
// the folder the walk is at (see SharedFacts), before it reads on and while
// it waits for room.
class FolderReadAhead {
public:
    // `pseudoAllowed`: whether folders on pseudo file systems are listed.
    FolderReadAhead(std::shared_ptr<const FolderListing> start, bool pseudoAllowed);
    // Stops the reading; a folder being read is left to finish on its own,
    // so that a slow file system never holds up the window.
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead &) = delete;
    FolderReadAhead &operator=(const FolderReadAhead &) = delete;

    // The listing of sub-folder `name` of `parent` if it was read ahead and
    // the folder has not changed since; null otherwise. Listings read ahead
    // of folders before it are dropped: the walk has passed them.
    std::shared_ptr<const FolderListing> take(const FolderListing &parent, QByteArrayView name);
    // Whether every folder below the start has been read.
    bool finished() const;
    // Hands `facts` to the thread to help with, in place of any it was
    // handed before.
    void shareFacts(std::shared_ptr<SharedFacts> facts);

    // A folder on the walk's way down, with the number of its sub-folders
    // the walk has yet to enter (the first ones: it takes them from the last).
    struct WalkLevel {
        std::shared_ptr<const FolderListing> listing;
        size_t subFoldersLeft = 0;
    };
    // The walk came to a folder that was not read ahead: the reading is
    // behind, or went where the walk did not. It drops what it read and goes
    // on from `place`, the walk's way down from the start, to the folder just
    // entered, whose sub-folders are all left.
    void followWalk(std::vector<WalkLevel> place);

private:
    struct Shared;
    static void read(const std::shared_ptr<Shared> &shared, std::shared_ptr<const FolderListing> start,
                     bool pseudoAllowed);
    // Waits, under `lock`, until `ready` or stopping, helping with the facts
    // handed over meanwhile; false when stopping.
    template <typename Ready>
    static bool waitHelping(Shared &shared, std::unique_lock<std::mutex> &lock, Ready ready);
    static void awaitFactsBriefly(const Shared &shared);
    static bool readInWalkOrder(Shared &shared, std::vector<WalkLevel> &frames, bool pseudoAllowed);
    static std::vector<WalkLevel> takeWalkPlace(Shared &shared);

    std::shared_ptr<Shared> shared_;
};
