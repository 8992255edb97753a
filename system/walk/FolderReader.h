#pragma once

#include "system/files/FileDescriptor.h"
#include "system/walk/NameList.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <optional>
#include <sys/types.h>
#include <utility>
#include <vector>

struct FileFacts {
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

// One folder of the file system as read for the folder and file lists.
// Names are the file system's bytes. The folder stays open, so its
// sub-folders and files are reached by name however long or deep their
// full path is.
struct FolderListing {
    FileDescriptor folder;
    dev_t device = 0;
    ino_t inode = 0;
    bool pseudoFileSystem = false; // proc, sysfs and the like
    bool hiddenIncluded = false;   // names that start with a dot listed too, here and below
    // Whether files opened here are first asked to keep their access time:
    // only their owner may ask, and in a folder of ours most files are ours.
    bool keepsAccessTimes = false;
    // The folder's modification and change times before it was read: while
    // both stay the same, its entries are those listed.
    timespec modified{};
    timespec changed{};
    NameList subFolders; // real folders, not links to them; sorted
    NameList files;      // regular files and links to them; sorted

    // Which folder it is, on any path to it: a folder that contains itself
    // (through a bind mount) has the same id a level down.
    using Id = std::pair<dev_t, ino_t>;
    Id id() const { return {device, inode}; }

    // Size and modification time of a regular file in the folder (links
    // followed); nothing for anything else or when it cannot be read.
    std::optional<FileFacts> fileFacts(const char *name) const;
    // Opens a file of the folder for reading without ever blocking on it,
    // where it may without marking the file read (a mail reader tells new
    // mail by it); -1 when it cannot be opened.
    int openFile(const char *name) const;
};

namespace FolderReader {

// Lists a folder, leaving out names that start with a dot (hidden) unless
// `hiddenIncluded`, and anything that is neither a folder nor a regular
// file (FIFOs, sockets, devices, dangling links). Nothing when the folder
// cannot be read. A folder on a pseudo file system is listed as empty
// unless `pseudoAllowed`.
std::optional<FolderListing> read(const QByteArray &path, bool pseudoAllowed, bool hiddenIncluded = false);

// Lists the sub-folder `name` of an open folder, hidden names as in the
// parent. A link put in the folder's place since the parent was listed is
// refused.
std::optional<FolderListing> readChild(const FolderListing &parent, const char *name, bool pseudoAllowed);

// Whether sub-folder `name` of an open folder is still the folder `listing`
// was read from, unchanged since.
bool isUnchanged(const FolderListing &parent, const char *name, const FolderListing &listing);

// Whether the folder at `path` lies on a pseudo file system.
bool isOnPseudoFileSystem(const QByteArray &path);

// A deep walk keeps one folder open per level: allow as many open files
// as the system lets this process have.
void raiseOpenFileLimit();

} // namespace FolderReader
