#include "system/fileops/TreeCopier.h"

#include "core/files/PathText.h"
#include "system/fileops/FileMetadata.h"
#include "system/fileops/FileTree.h"
#include "system/files/FileDescriptor.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace FileOps {

namespace {

// Whether copy_file_range(2) refused for want of support rather than for
// a fault of the files, so that reading and writing may still work.
bool kernelCopyUnsupported(int errorNumber)
{
    return errorNumber == ENOSYS || errorNumber == EINVAL || errorNumber == EBADF || errorNumber == EXDEV
        || errorNumber == EOPNOTSUPP || errorNumber == ETXTBSY;
}

// Links a file opened with O_TMPFILE under `target`; never replaces.
// Without /proc, linking the descriptor itself needs more privilege.
bool giveName(int fd, const QByteArray &target)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno == ENOENT && linkat(fd, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0;
}

// Whether the entry is still the one, with the content, that `before`
// describes: a write or truncation moves its modification time, and a
// replaced entry is another file. Its change time would also move when
// another of its names is removed, which changes nothing of it.
bool unchanged(const struct stat &now, const struct stat &before)
{
    return sameFile(now, before) && now.st_size == before.st_size && now.st_mtim.tv_sec == before.st_mtim.tv_sec
        && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

StepResult changedMeanwhile()
{
    return StepResult::failure(G_IO_ERROR_FAILED,
                               QStringLiteral("It changed while it was being moved, so it was kept; the destination "
                                              "holds it as it was before the change."));
}

// Removes one copied source: a folder only when it is empty by now.
// One already gone is no failure; its copy is complete.
StepResult removeSource(const QByteArray &path, const struct stat &before)
{
    const std::optional<struct stat> now = linkStat(path);
    if (!now)
        return errno == ENOENT ? StepResult::done() : StepResult::fromErrno(errno);
    if (S_ISDIR(before.st_mode) && isFolder(now)) {
        if (rmdir(path.constData()) == 0)
            return StepResult::done();
        return errno == ENOTEMPTY || errno == EEXIST ? changedMeanwhile() : StepResult::fromErrno(errno);
    }
    if (!unchanged(*now, before))
        return changedMeanwhile();
    return unlink(path.constData()) == 0 ? StepResult::done() : StepResult::fromErrno(errno);
}

} // namespace

TreeCopier::TreeCopier(GCancellable *cancellable, std::function<void(qint64 copiedBytes)> onCopied)
    : cancellable_(cancellable)
    , onCopied_(std::move(onCopied))
{
}

StepResult TreeCopier::copy(const QByteArray &source, const QByteArray &target)
{
    const std::optional<struct stat> facts = linkStat(source);
    if (!facts)
        return StepResult::fromErrno(errno);
    const StepResult copied = S_ISDIR(facts->st_mode) ? copyFolder(source, target, *facts)
        : S_ISREG(facts->st_mode)                     ? copyRegularFile(source, target)
                                                      : copyOther(source, target);
    if (copied.ok())
        copied_.append({source, *facts});
    return copied;
}

// Goes on past an entry that stays, so that all the others are moved.
StepResult TreeCopier::removeCopiedSources() const
{
    StepResult first = StepResult::done();
    for (const CopiedEntry &entry : copied_) {
        const StepResult removed = removeSource(entry.path, entry.facts);
        if (first.ok())
            first = &entry == &copied_.last() ? removed : removed.located(entry.path);
    }
    return first;
}

StepResult TreeCopier::copyFolder(const QByteArray &source, const QByteArray &target, const struct stat &facts)
{
    if (mkdir(target.constData(), S_IRWXU) != 0)
        return StepResult::fromErrno(errno);
    const StepResult filled = forEachChild(source, cancellable_, [this, &target](const QByteArray &child) {
        return copy(child, PathText::joined(target, PathText::fileName(child))).located(child);
    });
    if (!filled.ok())
        return filled;
    // After the contents, whose arrival changes the folder's time.
    const FileDescriptor from(open(source.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const FileDescriptor to(open(target.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (from.isOpen() && to.isOpen())
        copyMetadata(from.get(), to.get(), facts, S_IRWXU);
    return StepResult::done();
}

StepResult TreeCopier::copyRegularFile(const QByteArray &source, const QByteArray &target)
{
    const FileDescriptor from(open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat facts;
    if (!from.isOpen() || fstat(from.get(), &facts) != 0)
        return StepResult::fromErrno(errno);
    // Written as a file without a name, which gets its name only once it is
    // complete: a cancel, an error or a crash leaves nothing behind.
    const mode_t mode = facts.st_mode & 07777;
    FileDescriptor to(open(PathText::parentFolder(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (to.isOpen()) {
        const StepResult filled = fillFile(from.get(), to.get(), facts);
        if (!filled.ok())
            return filled;
        if (!giveName(to.get(), target))
            return StepResult::fromErrno(errno);
        return to.close() ? StepResult::done() : StepResult::fromErrno(errno);
    }
    // Where the file system has no unnamed files, the worker writes the
    // copy under a hidden work name; the file made here is then its own.
    to = FileDescriptor(open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!to.isOpen())
        return StepResult::fromErrno(errno);
    StepResult filled = fillFile(from.get(), to.get(), facts);
    if (filled.ok() && !to.close())
        filled = StepResult::fromErrno(errno);
    if (!filled.ok())
        unlink(target.constData());
    return filled;
}

StepResult TreeCopier::fillFile(int from, int to, const struct stat &facts)
{
    const StepResult copied = copyData(from, to, facts.st_size);
    if (copied.ok())
        copyMetadata(from, to, facts, facts.st_mode & 07777);
    return copied;
}

// Copies until the end of `from`, or until the `size` it had when the copy
// began: a file that grows meanwhile is copied as it was then.
StepResult TreeCopier::copyData(int from, int to, qint64 size)
{
    qint64 copied = 0;
    bool inKernel = true;
    for (;;) {
        if (g_cancellable_is_cancelled(cancellable_))
            return StepResult::cancelled();
        const ssize_t count =
            inKernel ? copy_file_range(from, nullptr, to, nullptr, size_t(chunkBytes), 0) : readThenWrite(from, to);
        if (count < 0 && errno == EINTR)
            continue;
        // Files of /proc and the like claim to be empty to the kernel copy.
        if (inKernel && copied == 0 && (count == 0 || (count < 0 && kernelCopyUnsupported(errno)))) {
            inKernel = false;
            continue;
        }
        if (count < 0)
            return StepResult::fromErrno(errno);
        if (count == 0)
            break;
        copied += count;
        onCopied_(finishedBytes_ + copied);
        if (copied >= size)
            break;
    }
    finishedBytes_ += copied;
    return StepResult::done();
}

ssize_t TreeCopier::readThenWrite(int from, int to)
{
    if (buffer_.isEmpty())
        buffer_.resize(bufferBytes);
    const ssize_t count = read(from, buffer_.data(), size_t(buffer_.size()));
    for (ssize_t written = 0; written < count;) {
        const ssize_t step = write(to, buffer_.constData() + written, size_t(count - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            if (step == 0)
                errno = ENOSPC;
            return -1;
        }
        written += step;
    }
    return count;
}

// Symbolic links, copied as links; GIO refuses devices and pipes.
StepResult TreeCopier::copyOther(const QByteArray &source, const QByteArray &target)
{
    constexpr auto flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA);
    GError *error = nullptr;
    if (!g_file_copy(fileAt(source).get(), fileAt(target).get(), flags, cancellable_, nullptr, nullptr, &error))
        return StepResult::fromGError(error);
    return StepResult::done();
}

} // namespace FileOps
