#pragma once

#include "system/walk/FolderReader.h"

#include <QByteArray>

#include <memory>
#include <mutex>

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

private:
    struct Shared;
    static void read(const std::shared_ptr<Shared> &shared, std::shared_ptr<const FolderListing> start,
                     bool pseudoAllowed);
    // Waits, under `lock`, until `ready` or stopping, helping with the facts
    // handed over meanwhile; false when stopping.
    template <typename Ready>
    static bool waitHelping(Shared &shared, std::unique_lock<std::mutex> &lock, Ready ready);
    static void awaitFactsBriefly(const Shared &shared);

    std::shared_ptr<Shared> shared_;
};
