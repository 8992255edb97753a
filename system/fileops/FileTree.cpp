/*
 * Wraps lstat, realpath and renames into small steps that return either optional facts or a
 * StepResult, and never follow a symbolic link at the entry itself. removeTree and treeBytes
 * recurse through forEachChild. placeOver combines renameNoReplace, randomToken and removeTree to
 * put a new entry in the place of an old one. Paths go to the system calls as raw bytes.
 */
#include "system/fileops/FileTree.h"

#include "core/files/FileOperationRules.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace FileOps {

// Returns nullopt when lstat fails; errno is still set, so callers such as placeOver can turn it
// into a StepResult.
std::optional<struct stat> linkStat(const QByteArray &path)
{
    struct stat facts;
    if (lstat(path.constData(), &facts) != 0)
        return std::nullopt;
    return facts;
}

bool exists(const QByteArray &path)
{
    return linkStat(path).has_value();
}

// Takes the optional so that a missing entry counts as no folder.
bool isFolder(const std::optional<struct stat> &facts)
{
    return facts && S_ISDIR(facts->st_mode);
}

// Two names of one file, such as hard links, share both the device and the inode number.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QDateTime modifiedTime(const struct stat &facts)
{
    // Only whole seconds are kept; the nanoseconds of st_mtim are dropped.
    return QDateTime::fromSecsSinceEpoch(facts.st_mtim.tv_sec);
}

std::optional<QByteArray> realPath(const QByteArray &path)
{
    // Fails with nullopt when any part of the path is missing or cannot be resolved.
    char resolved[PATH_MAX];
    if (!realpath(path.constData(), resolved))
        return std::nullopt;
    return QByteArray(resolved);
}

QByteArray randomToken()
{
    // Each of the partialTokenLength characters is drawn uniformly from these 62; sizeof letters -
    // 1 leaves out the terminating null, so it is never picked.
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray token(FileOperationRules::partialTokenLength, Qt::Uninitialized);
    for (char &letter : token)
        letter = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return token;
}

StepResult removeTree(const QByteArray &path, GCancellable *cancellable)
{
    // Depth first: a folder's entries go before the folder, because g_file_delete removes only
    // empty folders. Under lstat a link to a folder is no folder, so the link is removed and not
    // its target. The first failing child stops the walk and is returned.
    if (isFolder(linkStat(path))) {
        const StepResult emptied = forEachChild(
            path, cancellable, [cancellable](const QByteArray &child) { return removeTree(child, cancellable); });
        if (!emptied.ok())
            return emptied;
    }
    GError *error = nullptr;
    return g_file_delete(fileAt(path).get(), cancellable, &error) ? StepResult::done() : StepResult::fromGError(error);
}

qint64 treeBytes(const QByteArray &path, const struct stat &facts, bool descend)
{
    // Links, devices and the like count 0. Enumeration errors are ignored and vanished entries are
    // skipped. For example, a folder with files of 10 and 20 bytes and one link gives 30.
    if (S_ISREG(facts.st_mode))
        return facts.st_size;
    if (!S_ISDIR(facts.st_mode) || !descend)
        return 0;
    qint64 total = 0;
    forEachChild(path, nullptr, [&total](const QByteArray &child) {
        if (const std::optional<struct stat> childFacts = linkStat(child))
            total += treeBytes(child, *childFacts, true);
        return StepResult::done();
    });
    return total;
}

StepResult renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    // RENAME_NOREPLACE makes the check and the rename one step. Only when the kernel or the file
    // system rejects the flag (EINVAL, ENOSYS) does it fall back to an existence check followed by
    // a plain rename.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return StepResult::done();
    if (errno != EINVAL && errno != ENOSYS)
        return StepResult::fromErrno(errno);
    // The file system cannot refuse to replace by itself.
    if (exists(to))
        return StepResult::fromErrno(EEXIST);
    return rename(from.constData(), to.constData()) == 0 ? StepResult::done() : StepResult::fromErrno(errno);
}

StepResult placeOver(const QByteArray &from, const QByteArray &to)
{
    // Chooses by what is at `to`: nothing means renameNoReplace; the same file means unlinking
    // `from`; two non-folders means rename(2), which replaces in one step; otherwise the old entry
    // is set aside first.
    const std::optional<struct stat> fromFacts = linkStat(from);
    if (!fromFacts)
        return StepResult::fromErrno(errno);
    const std::optional<struct stat> toFacts = linkStat(to);
    if (!toFacts)
        return renameNoReplace(from, to);
    if (sameFile(*fromFacts, *toFacts)) {
        // Two links to one file: rename(2) would keep both names.
        return unlink(from.constData()) == 0 ? StepResult::done() : StepResult::fromErrno(errno);
    }
    if (!isFolder(fromFacts) && !isFolder(toFacts))
        return rename(from.constData(), to.constData()) == 0 ? StepResult::done() : StepResult::fromErrno(errno);
    // rename(2) cannot put a folder over a non-folder, or anything over a non-empty folder. So the
    // old `to` moves to a hidden name in the same parent, which keeps it on the same file system.
    const QByteArray aside = PathText::joined(PathText::parentFolder(to),
                                              FileOperationRules::setAsideName(PathText::fileName(to), randomToken()));
    if (rename(to.constData(), aside.constData()) != 0)
        return StepResult::fromErrno(errno);
    // If moving `from` in fails, the old entry is renamed back and the first error is returned.
    if (rename(from.constData(), to.constData()) != 0) {
        const StepResult failed = StepResult::fromErrno(errno);
        rename(aside.constData(), to.constData());
        return failed;
    }
    // The set-aside tree is removed only once `from` sits at `to`; a failure here is returned even
    // though the swap itself succeeded.
    return removeTree(aside, nullptr);
}

} // namespace FileOps
