#pragma once

#include "system/fileops/StepResult.h"
#include "system/files/FileDescriptor.h"

#include <QByteArray>

namespace FileOps {

// The destination folder of a move or copy, held open for the request.
//
// Every request holds a shared lock on it while it writes hidden work
// names there. A request that gets the folder to itself knows that no work
// name in it is being written, so all are left from a crash, and removes
// them before it shares the folder. The lock goes with the process,
// however it ends; where the file system takes no lock, nothing is
// removed.
class DestinationFolder {
public:
    explicit DestinationFolder(const QByteArray &path);

    // Whether files can be written there without a name (O_TMPFILE) and be
    // named once complete.
    bool takesUnnamedFiles() const { return takesUnnamedFiles_; }

    // Writes all that was written to the folder's file system to the disk,
    // so that it survives a power cut; one call for any number of files.
    StepResult syncToDisk() const;

private:
    void removeLeftWorkNames(const QByteArray &path) const;

    FileDescriptor folder_;
    bool takesUnnamedFiles_ = false;
};

} // namespace FileOps
