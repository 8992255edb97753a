#include "system/walk/FolderReader.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

enum class EntryKind { Folder, File, Other };

// Not every kernel header names these.
constexpr __fsword_t configFsMagic = 0x62656570;
constexpr __fsword_t fuseControlMagic = 0x65735543;
constexpr __fsword_t messageQueueMagic = 0x19800202;

bool isPseudoType(__fsword_t type)
{
    switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case configFsMagic:
    case fuseControlMagic:
    case HUGETLBFS_MAGIC:
    case messageQueueMagic:
    case BINFMTFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// Folders are entered only when they are real folders: a link to a folder
// is never followed, which also keeps the walk out of link loops. Links to
// regular files count as files.
EntryKind kindOf(int folderFd, unsigned char type, const char *name)
{
    struct stat info {};
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
        if (fstatat(folderFd, name, &info, 0) == 0 && S_ISREG(info.st_mode))
            return EntryKind::File;
        return EntryKind::Other;
    case DT_UNKNOWN:
        if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Other;
        if (S_ISDIR(info.st_mode))
            return EntryKind::Folder;
        if (S_ISREG(info.st_mode))
            return EntryKind::File;
        if (S_ISLNK(info.st_mode) && fstatat(folderFd, name, &info, 0) == 0 && S_ISREG(info.st_mode))
            return EntryKind::File;
        return EntryKind::Other;
    default:
        return EntryKind::Other;
    }
}

bool isDotOrDotDot(const char *name)
{
    return name[1] == '\0' || (name[1] == '.' && name[2] == '\0');
}

// The head of each record getdents64(2) fills a buffer with; the name, NUL
// terminated, follows the type byte.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr size_t direntNameOffset = offsetof(LinuxDirent64, d_type) + 1;

// Reads the entries straight from the open folder: its read position is
// of no other use, and this spares the duplicate a directory stream needs.
void readEntries(FolderListing &listing)
{
    const int fd = listing.folder.get();
    alignas(LinuxDirent64) char buffer[32 * 1024];
    for (;;) {
        const long filled = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (filled <= 0)
            break;
        for (long at = 0; at < filled;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + at);
            const char *name = buffer + at + direntNameOffset;
            at += entry->d_reclen;
            if (name[0] == '.' && (!listing.hiddenIncluded || isDotOrDotDot(name)))
                continue;
            switch (kindOf(fd, entry->d_type, name)) {
            case EntryKind::Folder:
                listing.subFolders.append(name, std::strlen(name));
                break;
            case EntryKind::File:
                listing.files.append(name, std::strlen(name));
                break;
            case EntryKind::Other:
                break;
            }
        }
    }
    listing.subFolders.sort();
    listing.files.sort();
}

// Whether files owned by `owner` may be opened without marking them read:
// by their owner, or by root. The program never changes its user.
bool mayKeepAccessTimes(uid_t owner)
{
    static const uid_t us = geteuid();
    return owner == us || us == 0;
}

// `parent`, when given, is the folder this one was listed in: on the same
// device it lies on the same file system, which need not be asked again.
std::optional<FolderListing> listOpenFolder(int fd, bool pseudoAllowed, bool hiddenIncluded,
                                            const FolderListing *parent = nullptr)
{
    FolderListing listing;
    listing.folder = FileDescriptor(fd);
    listing.hiddenIncluded = hiddenIncluded;
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0)
        return std::nullopt;
    listing.device = info.st_dev;
    listing.inode = info.st_ino;
    listing.modified = info.st_mtim;
    listing.changed = info.st_ctim;
    listing.keepsAccessTimes = mayKeepAccessTimes(info.st_uid);
    if (parent && parent->device == listing.device) {
        listing.pseudoFileSystem = parent->pseudoFileSystem;
    } else {
        struct statfs fileSystem {};
        listing.pseudoFileSystem = fstatfs(fd, &fileSystem) == 0 && isPseudoType(fileSystem.f_type);
    }
    if (!listing.pseudoFileSystem || pseudoAllowed)
        readEntries(listing);
    return listing;
}

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

std::optional<FileFacts> FolderListing::fileFacts(const char *name) const
{
    struct stat info {};
    if (fstatat(folder.get(), name, &info, 0) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileFacts{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000};
}

int FolderListing::openFile(const char *name) const
{
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (keepsAccessTimes) {
        const int fd = openat(folder.get(), name, flags | O_NOATIME);
        // Refused for a file that is not ours.
        if (fd >= 0 || errno != EPERM)
            return fd;
    }
    return openat(folder.get(), name, flags);
}

namespace FolderReader {

std::optional<FolderListing> read(const QByteArray &path, bool pseudoAllowed, bool hiddenIncluded)
{
    return listOpenFolder(open(path.constData(), folderFlags), pseudoAllowed, hiddenIncluded);
}

std::optional<FolderListing> readChild(const FolderListing &parent, const char *name, bool pseudoAllowed)
{
    return listOpenFolder(openat(parent.folder.get(), name, folderFlags | O_NOFOLLOW), pseudoAllowed,
                          parent.hiddenIncluded, &parent);
}

bool isUnchanged(const FolderListing &parent, const char *name, const FolderListing &listing)
{
    struct stat info {};
    return fstatat(parent.folder.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)
        && info.st_dev == listing.device && info.st_ino == listing.inode && sameTime(info.st_mtim, listing.modified)
        && sameTime(info.st_ctim, listing.changed);
}

bool isOnPseudoFileSystem(const QByteArray &path)
{
    struct statfs info {};
    return statfs(path.constData(), &info) == 0 && isPseudoType(info.f_type);
}

void raiseOpenFileLimit()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace FolderReader
