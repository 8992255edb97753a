#pragma once

#include "system/walk/FolderReader.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The sizes and times of one folder's files, read while the walk is at the
// folder's files, by the walk from the first file on and by a helper from
// the last (see FolderReadAhead::shareFacts): the two meet in the middle.
// No turn of the event loop falls within a folder's files, so nobody can
// tell which of them read a file.
class SharedFacts {
public:
    // Shares the facts of `files`, indexes into the listing's files in the
    // order the walk steps through them.
    SharedFacts(std::shared_ptr<const FolderListing> listing, std::vector<size_t> files);

    // What the helper read of a file: when it did not, the walk reads the
    // file itself; when it did, `facts` is nothing for a file that is no
    // longer a regular file.
    struct Answer {
        bool read = false;
        std::optional<FileFacts> facts;
    };
    // By the walk, at file `index` of the listing; waits while the helper
    // reads it. A file the helper has not begun is left to the walk.
    Answer take(size_t index);

    // By the helper: reads the files from the last until it meets one the
    // walk has taken.
    void help();

private:
    enum State : quint8 { Open, Reading, Read, Taken };
    struct Entry {
        std::atomic<quint8> state = Open;
        std::optional<FileFacts> facts;
    };

    const std::shared_ptr<const FolderListing> listing_;
    const std::vector<size_t> files_;
    std::unique_ptr<Entry[]> entries_; // by index into the listing's files
};
