#pragma once

#include "system/walk/FolderReader.h"

#include <QByteArray>

#include <memory>

// Lists, on a thread of its own, the folders below a start folder in the
// order a walk enters them (sub-folders from the last listed to the first,
// each with its own sub-folders before the next), a bounded way ahead of
// the walk. The walk takes a listing only while its folder is still the
// one that was listed, unchanged since; otherwise it lists the folder
// itself. So what the walk sees is what it would have read itself, and
// reading ahead only moves the reading off the walk's thread.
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
    std::shared_ptr<const FolderListing> take(const FolderListing &parent, const QByteArray &name);
    // Whether every folder below the start has been read.
    bool finished() const;

private:
    struct Shared;
    static void read(const std::shared_ptr<Shared> &shared, std::shared_ptr<const FolderListing> start,
                     bool pseudoAllowed);

    std::shared_ptr<Shared> shared_;
};
