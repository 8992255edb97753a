// GLib names a struct member `signals`, which Qt makes a macro: GIO comes first.
#include <gio/gio.h>

#include "system/fileops/FileOperationService.h"

#include "system/FolderReader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace FileOperationRules;
using Operation = FileOperationRequest::Operation;

namespace {

// ---- GLib ownership -------------------------------------------------------

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

GOwned<GFile> fileAt(const QByteArray &path)
{
    return GOwned<GFile>(g_file_new_for_path(path.constData()));
}

// How a step on the file system ended: done, or failed with a GIO error
// code and the words to tell the user.
class Outcome {
public:
    static Outcome done() { return {}; }

    static Outcome failure(int code, const QString &message, int errorNumber = 0)
    {
        Outcome outcome;
        outcome.failed_ = true;
        outcome.code_ = code;
        outcome.message_ = message;
        outcome.errorNumber_ = errorNumber;
        return outcome;
    }

    static Outcome fromErrno(int errorNumber)
    {
        return failure(g_io_error_from_errno(errorNumber), QString::fromUtf8(g_strerror(errorNumber)), errorNumber);
    }

    // Takes over `error`.
    static Outcome fromGError(GError *error)
    {
        const int code = error->domain == G_IO_ERROR ? error->code : G_IO_ERROR_FAILED;
        const Outcome outcome = failure(code, QString::fromUtf8(error->message));
        g_error_free(error);
        return outcome;
    }

    static Outcome cancelled() { return failure(G_IO_ERROR_CANCELLED, QStringLiteral("Cancelled.")); }

    // The same failure, said to have happened at `path` unless a place
    // deeper down was named already.
    Outcome located(const QByteArray &path) const
    {
        if (ok() || located_)
            return *this;
        Outcome outcome = *this;
        outcome.message_ = QStringLiteral("%1: %2").arg(QString::fromUtf8(path), message_);
        outcome.located_ = true;
        return outcome;
    }

    bool ok() const { return !failed_; }
    bool is(GIOErrorEnum code) const { return failed_ && code_ == code; }
    bool crossesFileSystems() const { return errorNumber_ == EXDEV; }
    const QString &message() const { return message_; }

private:
    bool failed_ = false;
    int code_ = 0;
    int errorNumber_ = 0;
    QString message_;
    bool located_ = false;
};

// ---- Paths ----------------------------------------------------------------

QByteArray withoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QByteArray baseName(const QByteArray &path)
{
    const QByteArray trimmed = withoutTrailingSlashes(path);
    return trimmed == "/" ? QByteArray() : trimmed.mid(trimmed.lastIndexOf('/') + 1);
}

QByteArray parentOf(const QByteArray &path)
{
    const QByteArray trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : trimmed.left(slash);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

std::optional<QByteArray> realPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.constData(), resolved))
        return std::nullopt;
    return QByteArray(resolved);
}

// The file's own facts, not those of what a symbolic link points to.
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

bool isFolder(const std::optional<struct stat> &facts)
{
    return facts && S_ISDIR(facts->st_mode);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QDateTime modifiedTime(const struct stat &facts)
{
    return QDateTime::fromSecsSinceEpoch(facts.st_mtim.tv_sec);
}

QByteArray randomToken()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray token(6, Qt::Uninitialized);
    for (char &letter : token)
        letter = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return token;
}

// ---- File trees -----------------------------------------------------------

// Calls `visit` with the path of every entry directly in `folder`.
template <typename Visit>
Outcome forEachChild(const QByteArray &folder, GCancellable *cancellable, Visit visit)
{
    GError *error = nullptr;
    const GOwned<GFile> file = fileAt(folder);
    const GOwned<GFileEnumerator> children(g_file_enumerate_children(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_NAME, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable, &error));
    if (!children)
        return Outcome::fromGError(error);
    while (GFileInfo *info = g_file_enumerator_next_file(children.get(), cancellable, &error)) {
        const GOwned<GFileInfo> owned(info);
        const Outcome visited = visit(joined(folder, g_file_info_get_name(info)));
        if (!visited.ok())
            return visited;
    }
    return error ? Outcome::fromGError(error) : Outcome::done();
}

// Removes `path`, a folder with all it holds.
Outcome removeTree(const QByteArray &path, GCancellable *cancellable)
{
    if (isFolder(linkStat(path))) {
        const Outcome emptied = forEachChild(path, cancellable, [cancellable](const QByteArray &child) {
            return removeTree(child, cancellable);
        });
        if (!emptied.ok())
            return emptied;
    }
    GError *error = nullptr;
    return g_file_delete(fileAt(path).get(), cancellable, &error) ? Outcome::done() : Outcome::fromGError(error);
}

// The bytes of the regular files at `path`, below it too when `descend`.
qint64 treeBytes(const QByteArray &path, const struct stat &facts, bool descend)
{
    if (S_ISREG(facts.st_mode))
        return facts.st_size;
    if (!S_ISDIR(facts.st_mode) || !descend)
        return 0;
    qint64 total = 0;
    forEachChild(path, nullptr, [&total](const QByteArray &child) {
        if (const std::optional<struct stat> childFacts = linkStat(child))
            total += treeBytes(child, *childFacts, true);
        return Outcome::done();
    });
    return total;
}

// Renames `from` to `to` unless `to` exists.
Outcome renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Outcome::done();
    if (errno != EINVAL && errno != ENOSYS)
        return Outcome::fromErrno(errno);
    // The file system cannot refuse to replace by itself.
    if (exists(to))
        return Outcome::fromErrno(EEXIST);
    return rename(from.constData(), to.constData()) == 0 ? Outcome::done() : Outcome::fromErrno(errno);
}

// Puts `from` in the place of `to`. The old `to` stays whole until `from`
// has taken its place; an old folder waits under a hidden name meanwhile.
Outcome placeOver(const QByteArray &from, const QByteArray &to)
{
    const std::optional<struct stat> fromFacts = linkStat(from);
    if (!fromFacts)
        return Outcome::fromErrno(errno);
    const std::optional<struct stat> toFacts = linkStat(to);
    if (!toFacts)
        return renameNoReplace(from, to);
    if (sameFile(*fromFacts, *toFacts)) {
        // Two links to one file: rename(2) would keep both names.
        return unlink(from.constData()) == 0 ? Outcome::done() : Outcome::fromErrno(errno);
    }
    if (!isFolder(fromFacts) && !isFolder(toFacts))
        return rename(from.constData(), to.constData()) == 0 ? Outcome::done() : Outcome::fromErrno(errno);
    const QByteArray aside = joined(parentOf(to), setAsideName(baseName(to), randomToken()));
    if (rename(to.constData(), aside.constData()) != 0)
        return Outcome::fromErrno(errno);
    if (rename(from.constData(), to.constData()) != 0) {
        const Outcome failed = Outcome::fromErrno(errno);
        rename(aside.constData(), to.constData());
        return failed;
    }
    return removeTree(aside, nullptr);
}

// A file descriptor, closed when it goes.
void copyExtendedAttributes(int from, int to)
{
    const ssize_t size = flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t listed = flistxattr(from, names.data(), size_t(names.size()));
    if (listed <= 0)
        return;
    for (const QByteArray &name : names.left(listed).split('\0')) {
        const ssize_t valueSize = name.isEmpty() ? -1 : fgetxattr(from, name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, Qt::Uninitialized);
        const ssize_t read = fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            fsetxattr(to, name.constData(), value.constData(), size_t(read), 0);
    }
}

// Keeps what cp -p and G_FILE_COPY_ALL_METADATA keep: extended attributes,
// the owner where allowed, permissions, and times, set last. Like
// g_file_copy, a detail that cannot be kept is no failure.
// The process's file mode creation mask, read without changing it; all
// bits when it cannot be read, so that modes are always set explicitly.
mode_t creationMask()
{
    static const mode_t mask = [] {
        FILE *status = std::fopen("/proc/self/status", "re");
        unsigned int value = 07777;
        char line[128];
        while (status && std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &value) == 1)
                break;
        }
        if (status)
            std::fclose(status);
        return mode_t(value);
    }();
    return mask;
}

// `to` was created asking for `createdMode`: its mode is set again only
// when that, less the creation mask, is not the mode of `facts`.
void copyMetadata(int from, int to, const struct stat &facts, mode_t createdMode)
{
    copyExtendedAttributes(from, to);
    if (facts.st_uid != geteuid() || facts.st_gid != getegid())
        std::ignore = fchown(to, facts.st_uid, facts.st_gid);
    const mode_t wanted = facts.st_mode & 07777;
    if ((createdMode & ~creationMask()) != wanted)
        fchmod(to, wanted);
    const timespec times[2] = {facts.st_atim, facts.st_mtim};
    futimens(to, times);
}

// Whether copy_file_range(2) refused for want of support rather than for
// a fault of the files, so that reading and writing may still work.
bool kernelCopyUnsupported(int errorNumber)
{
    return errorNumber == ENOSYS || errorNumber == EINVAL || errorNumber == EBADF || errorNumber == EXDEV
        || errorNumber == EOPNOTSUPP || errorNumber == ETXTBSY;
}

// Copies files and folders with their metadata, symbolic links as links,
// and tells how many bytes it has copied. File data goes by
// copy_file_range(2), which lets the file system copy without a round trip
// through this process.
class TreeCopier {
public:
    TreeCopier(GCancellable *cancellable, std::function<void(qint64 copiedBytes)> onCopied)
        : cancellable_(cancellable)
        , onCopied_(std::move(onCopied))
    {
    }

    // Copies `source` to `target`, which must not exist yet.
    Outcome copy(const QByteArray &source, const QByteArray &target)
    {
        const std::optional<struct stat> facts = linkStat(source);
        if (!facts)
            return Outcome::fromErrno(errno);
        if (S_ISDIR(facts->st_mode))
            return copyFolder(source, target, *facts);
        if (S_ISREG(facts->st_mode))
            return copyRegularFile(source, target);
        return copyOther(source, target);
    }

    // Small enough for Cancel and the progress to follow within a few
    // milliseconds.
    static constexpr qint64 chunkBytes = 8 << 20;

private:
    static constexpr qsizetype bufferBytes = 1 << 20;

    Outcome copyFolder(const QByteArray &source, const QByteArray &target, const struct stat &facts)
    {
        if (mkdir(target.constData(), S_IRWXU) != 0)
            return Outcome::fromErrno(errno);
        const Outcome filled = forEachChild(source, cancellable_, [this, &target](const QByteArray &child) {
            return copy(child, joined(target, baseName(child))).located(child);
        });
        if (!filled.ok())
            return filled;
        // After the contents, whose arrival changes the folder's time.
        const FileDescriptor from(open(source.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const FileDescriptor to(open(target.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (from.isOpen() && to.isOpen())
            copyMetadata(from.get(), to.get(), facts, S_IRWXU);
        return Outcome::done();
    }

    Outcome copyRegularFile(const QByteArray &source, const QByteArray &target)
    {
        const FileDescriptor from(open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat facts;
        if (!from.isOpen() || fstat(from.get(), &facts) != 0)
            return Outcome::fromErrno(errno);
        // Written as a file without a name, which gets its name only once it
        // is complete: a cancel, an error or a crash leaves nothing behind.
        const mode_t mode = facts.st_mode & 07777;
        FileDescriptor to(open(parentOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        const bool unnamed = to.isOpen();
        if (!unnamed)
            to = FileDescriptor(open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!to.isOpen())
            return Outcome::fromErrno(errno);
        const Outcome copied = copyData(from.get(), to.get(), facts.st_size);
        if (!copied.ok())
            return copied;
        copyMetadata(from.get(), to.get(), facts, mode);
        if (unnamed && !giveName(to.get(), target))
            return Outcome::fromErrno(errno);
        return to.close() ? Outcome::done() : Outcome::fromErrno(errno);
    }

    // Links a file opened with O_TMPFILE under `target`; never replaces.
    // Without /proc, linking the descriptor itself needs more privilege.
    static bool giveName(int fd, const QByteArray &target)
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        return errno == ENOENT && linkat(fd, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0;
    }

    // Copies until the end of `from`, or until the `size` it had when the
    // copy began: a file that grows meanwhile is copied as it was then.
    Outcome copyData(int from, int to, qint64 size)
    {
        qint64 copied = 0;
        bool inKernel = true;
        for (;;) {
            if (g_cancellable_is_cancelled(cancellable_))
                return Outcome::cancelled();
            const ssize_t count = inKernel ? copy_file_range(from, nullptr, to, nullptr, size_t(chunkBytes), 0)
                                           : readThenWrite(from, to);
            if (count < 0 && errno == EINTR)
                continue;
            // Files of /proc and the like claim to be empty to the kernel copy.
            if (inKernel && copied == 0 && (count == 0 || (count < 0 && kernelCopyUnsupported(errno)))) {
                inKernel = false;
                continue;
            }
            if (count < 0)
                return Outcome::fromErrno(errno);
            if (count == 0)
                break;
            copied += count;
            onCopied_(finishedBytes_ + copied);
            if (copied >= size)
                break;
        }
        finishedBytes_ += copied;
        return Outcome::done();
    }

    ssize_t readThenWrite(int from, int to)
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
    Outcome copyOther(const QByteArray &source, const QByteArray &target)
    {
        constexpr auto flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA);
        GError *error = nullptr;
        if (!g_file_copy(fileAt(source).get(), fileAt(target).get(), flags, cancellable_, nullptr, nullptr, &error))
            return Outcome::fromGError(error);
        return Outcome::done();
    }

    GCancellable *cancellable_;
    std::function<void(qint64)> onCopied_;
    qint64 finishedBytes_ = 0;
    QByteArray buffer_;
};

// ---- Shared between the worker and the UI thread ----------------------------

// How far the work has got; written by the worker, read by the UI thread's
// progress timer.
class ProgressState {
public:
    explicit ProgressState(qsizetype items) { progress_.totalItems = items; }

    void setTotalBytes(qint64 bytes)
    {
        const QMutexLocker lock(&mutex_);
        progress_.totalBytes = bytes;
    }

    void beginItem(const QByteArray &path, qint64 bytes)
    {
        const QMutexLocker lock(&mutex_);
        progress_.currentPath = path;
        itemStart_ = progress_.doneBytes;
        itemBytes_ = bytes;
    }

    void setItemCopiedBytes(qint64 copied)
    {
        const QMutexLocker lock(&mutex_);
        progress_.doneBytes = itemStart_ + qMin(copied, itemBytes_);
    }

    void finishItem()
    {
        const QMutexLocker lock(&mutex_);
        progress_.doneBytes = itemStart_ + itemBytes_;
        ++progress_.doneItems;
    }

    FileOperationProgress snapshot() const
    {
        const QMutexLocker lock(&mutex_);
        return progress_;
    }

private:
    mutable QMutex mutex_;
    FileOperationProgress progress_;
    qint64 itemStart_ = 0;
    qint64 itemBytes_ = 0;
};

// Puts the worker's questions to the UI on the UI thread and waits for the
// answers.
class UiBridge {
public:
    UiBridge(FileOperationUi &ui, QObject *uiThreadContext, std::function<void()> onAnswered)
        : ui_(ui)
        , context_(uiThreadContext)
        , onAnswered_(std::move(onAnswered))
    {
    }

    // Calls `question` with the UI, on the UI thread.
    template <typename Question>
    auto ask(Question question) -> std::invoke_result_t<Question, FileOperationUi &>
    {
        std::optional<std::invoke_result_t<Question, FileOperationUi &>> answer;
        QMetaObject::invokeMethod(
            context_,
            [&] {
                asking_ = true;
                answer = question(ui_);
                asking_ = false;
                onAnswered_();
            },
            Qt::BlockingQueuedConnection);
        return *answer;
    }

    // UI thread only.
    bool isAsking() const { return asking_; }

private:
    FileOperationUi &ui_;
    QObject *context_;
    std::function<void()> onAnswered_;
    bool asking_ = false;
};

// ---- The work -------------------------------------------------------------

// Carries out one request on the worker thread.
class Worker {
public:
    // Files up to this size are copied straight under their name.
    static constexpr qint64 smallFileBytes = 1 << 20;
    static_assert(smallFileBytes <= TreeCopier::chunkBytes, "a small file is copied in one step");

    Worker(const FileOperationRequest &request, UiBridge &ui, ProgressState &progress, GCancellable *cancellable,
           const GioFileOperationService::ChunkObserver &chunkObserver)
        : request_(request)
        , ui_(ui)
        , progress_(progress)
        , cancellable_(cancellable)
        , chunkObserver_(chunkObserver)
    {
    }

    void run()
    {
        if (request_.operation == Operation::Delete)
            deleteAll();
        else
            transferAll();
    }

private:
    enum class Flow { Continue, Stop };

    bool cancelled() const { return g_cancellable_is_cancelled(cancellable_); }

    // Every item in turn, until one stops the request.
    template <typename Step>
    void forEachItem(const QList<qint64> &itemBytes, Step step)
    {
        for (qsizetype i = 0; i < request_.sources.size() && !cancelled(); ++i) {
            progress_.beginItem(request_.sources[i], itemBytes.value(i));
            if (step(request_.sources[i]) == Flow::Stop)
                return;
            progress_.finishItem();
        }
    }

    // Tells the user why `path` failed; the request goes on if they skip.
    Flow failed(const QByteArray &path, const Outcome &outcome)
    {
        if (outcome.is(G_IO_ERROR_CANCELLED) || cancelled())
            return Flow::Stop;
        if (errorAnswer_.choice() == ErrorChoice::Skip)
            return Flow::Continue;
        const auto answer = ui_.ask([&](FileOperationUi &ui) {
            return ui.reportError(request_.operation, path, outcome.message(), true);
        });
        errorAnswer_.record(answer);
        return answer.choice == ErrorChoice::Skip ? Flow::Continue : Flow::Stop;
    }

    void reportFatal(const QByteArray &path, const QString &reason)
    {
        ui_.ask([&](FileOperationUi &ui) { return ui.reportError(request_.operation, path, reason, false); });
    }

    // -- Delete

    void deleteAll()
    {
        forEachItem({}, [this](const QByteArray &path) { return deleteItem(path); });
    }

    Flow deleteItem(const QByteArray &path)
    {
        if (!(request_.flags & FileOperationRequest::AllowUndo))
            return deletePermanently(path);
        GError *error = nullptr;
        if (g_file_trash(fileAt(path).get(), cancellable_, &error))
            return Flow::Continue;
        const Outcome trashed = Outcome::fromGError(error);
        if (!trashed.is(G_IO_ERROR_NOT_SUPPORTED))
            return failed(path, trashed);
        switch (permanentDeleteChoice(path, trashed.message())) {
        case PermanentDeleteChoice::Delete:
            return deletePermanently(path);
        case PermanentDeleteChoice::Keep:
            return Flow::Continue;
        case PermanentDeleteChoice::Cancel:
            break;
        }
        return Flow::Stop;
    }

    PermanentDeleteChoice permanentDeleteChoice(const QByteArray &path, const QString &reason)
    {
        if (const std::optional<PermanentDeleteChoice> standing = permanentDeleteAnswer_.choice())
            return *standing;
        const auto answer = ui_.ask([&](FileOperationUi &ui) { return ui.askPermanentDelete(path, reason); });
        permanentDeleteAnswer_.record(answer);
        return answer.choice;
    }

    Flow deletePermanently(const QByteArray &path)
    {
        const Outcome removed = removeTree(path, cancellable_);
        return removed.ok() ? Flow::Continue : failed(path, removed);
    }

    // -- Move and copy

    void transferAll()
    {
        if (!openDestination())
            return;
        QList<qint64> itemBytes;
        qint64 totalBytes = 0;
        for (const QByteArray &source : request_.sources) {
            itemBytes.append(bytesToTransfer(source));
            totalBytes += itemBytes.last();
        }
        progress_.setTotalBytes(totalBytes);
        forEachItem(itemBytes, [this](const QByteArray &source) { return transferItem(source); });
    }

    // Whether the destination is a folder; says why not otherwise.
    bool openDestination()
    {
        destination_ = withoutTrailingSlashes(request_.destinationFolder);
        const std::optional<QByteArray> resolved = realPath(destination_);
        int problem = 0;
        if (!resolved || stat(destination_.constData(), &destinationFacts_) != 0)
            problem = errno;
        else if (!S_ISDIR(destinationFacts_.st_mode))
            problem = ENOTDIR;
        if (problem) {
            reportFatal(destination_, QStringLiteral("The destination folder cannot be used: %1")
                                          .arg(QString::fromUtf8(g_strerror(problem))));
            return false;
        }
        resolvedDestination_ = *resolved;
        return true;
    }

    // A move within one file system is a rename, so its folders' contents
    // need not be counted.
    qint64 bytesToTransfer(const QByteArray &source) const
    {
        const std::optional<struct stat> facts = linkStat(source);
        if (!facts)
            return 0;
        const bool copies = request_.operation == Operation::Copy || facts->st_dev != destinationFacts_.st_dev;
        return treeBytes(source, *facts, copies);
    }

    Flow transferItem(const QByteArray &source)
    {
        const QByteArray name = baseName(source);
        const std::optional<struct stat> sourceFacts = linkStat(source);
        if (!sourceFacts)
            return failed(source, Outcome::fromErrno(errno));
        if (const std::optional<QString> refusal = refusalFor(source, *sourceFacts))
            return failed(source, Outcome::failure(G_IO_ERROR_INVALID_ARGUMENT, *refusal));
        QByteArray target = joined(destination_, name);
        bool replace = false;
        if (const std::optional<struct stat> existing = linkStat(target)) {
            switch (conflictChoice(source, *sourceFacts, target, *existing)) {
            case ConflictChoice::Replace:
                replace = true;
                break;
            case ConflictChoice::KeepBoth:
                target = freeTarget(name, S_ISDIR(sourceFacts->st_mode));
                break;
            case ConflictChoice::Skip:
                return Flow::Continue;
            case ConflictChoice::Cancel:
                return Flow::Stop;
            }
        }
        const Outcome outcome = transferTo(source, *sourceFacts, target, replace);
        return outcome.ok() ? Flow::Continue : failed(source, outcome);
    }

    QByteArray freeTarget(const QByteArray &name, bool isFolder) const
    {
        const auto isTaken = [this](const QByteArray &candidate) { return exists(joined(destination_, candidate)); };
        return joined(destination_, freeName(name, isFolder, isTaken));
    }

    // Why `source` cannot go into the destination, if it cannot.
    std::optional<QString> refusalFor(const QByteArray &source, const struct stat &facts)
    {
        if (baseName(source).isEmpty() || baseName(source) == "." || baseName(source) == "..")
            return QStringLiteral("This is not the name of a file.");
        if (isDestination(parentOf(source)))
            return QStringLiteral("The destination folder is the one the file is in; it cannot go onto itself.");
        if (S_ISDIR(facts.st_mode)) {
            const std::optional<QByteArray> resolvedSource = realPath(source);
            if (resolvedSource && isSameOrInside(resolvedDestination_, *resolvedSource))
                return QStringLiteral("The destination folder is inside this folder.");
        }
        return std::nullopt;
    }

    bool isDestination(const QByteArray &folder)
    {
        // Selected files mostly share a folder.
        if (folder != lastParent_) {
            struct stat facts;
            lastParent_ = folder;
            lastParentIsDestination_ = stat(folder.constData(), &facts) == 0 && sameFile(facts, destinationFacts_);
        }
        return lastParentIsDestination_;
    }

    ConflictChoice conflictChoice(const QByteArray &source, const struct stat &sourceFacts, const QByteArray &target,
                                  const struct stat &targetFacts)
    {
        if (const std::optional<ConflictChoice> standing = conflictAnswer_.choice())
            return *standing;
        const FileConflict conflict{source,
                                    target,
                                    S_ISDIR(targetFacts.st_mode),
                                    sourceFacts.st_size,
                                    targetFacts.st_size,
                                    modifiedTime(sourceFacts),
                                    modifiedTime(targetFacts)};
        const auto answer = ui_.ask([&](FileOperationUi &ui) { return ui.askConflict(conflict); });
        conflictAnswer_.record(answer);
        return answer.choice;
    }

    Outcome transferTo(const QByteArray &source, const struct stat &sourceFacts, const QByteArray &target,
                       bool replace)
    {
        if (request_.operation == Operation::Move) {
            const Outcome renamed = replace ? placeOver(source, target) : renameNoReplace(source, target);
            if (!renamed.crossesFileSystems())
                return renamed;
        }
        const bool straight = !replace && S_ISREG(sourceFacts.st_mode) && sourceFacts.st_size <= smallFileBytes;
        const Outcome copied = straight ? copyStraight(source, target) : copyIntoPlace(source, target, replace);
        if (!copied.ok() || request_.operation == Operation::Copy)
            return copied;
        // The copy is complete: a cancel now would only leave both.
        return removeTree(source, nullptr);
    }

    TreeCopier copierFor(const QByteArray &source)
    {
        return TreeCopier(cancellable_, [this, &source](qint64 copied) {
            progress_.setItemCopiedBytes(copied);
            if (chunkObserver_)
                chunkObserver_(source, copied);
        });
    }

    // Copies under a hidden name, which takes the place of `target` only
    // when the copy is complete.
    Outcome copyIntoPlace(const QByteArray &source, const QByteArray &target, bool replace)
    {
        QByteArray partial;
        do
            partial = joined(destination_, partialName(baseName(target), randomToken()));
        while (exists(partial));
        Outcome outcome = copierFor(source).copy(source, partial);
        if (outcome.ok())
            outcome = replace ? placeOver(partial, target) : renameNoReplace(partial, target);
        if (!outcome.ok())
            removeTree(partial, nullptr);
        return outcome;
    }

    // Copies a small file straight under its name: written unnamed and
    // named only when complete where the file system allows (else created
    // anew and removed again if the copy fails), so nothing is overwritten
    // and no partial file is left. This spares the rename, which costs
    // about as much as writing a small file.
    Outcome copyStraight(const QByteArray &source, const QByteArray &target)
    {
        const Outcome outcome = copierFor(source).copy(source, target);
        // A name taken meanwhile belongs to someone else.
        if (!outcome.ok() && !outcome.is(G_IO_ERROR_EXISTS))
            unlink(target.constData());
        return outcome;
    }

    const FileOperationRequest &request_;
    UiBridge &ui_;
    ProgressState &progress_;
    GCancellable *cancellable_;
    const GioFileOperationService::ChunkObserver &chunkObserver_;

    QByteArray destination_;
    QByteArray resolvedDestination_;
    struct stat destinationFacts_ {};
    QByteArray lastParent_;
    bool lastParentIsDestination_ = false;

    StandingAnswer<ConflictChoice> conflictAnswer_;
    StandingAnswer<PermanentDeleteChoice> permanentDeleteAnswer_;
    StandingAnswer<ErrorChoice> errorAnswer_;
};

// ---- The UI thread's side ---------------------------------------------------

// Runs one request: the worker on its own thread, the progress window and
// the questions on this one, until the worker is done.
class Session {
public:
    Session(FileOperationUi &ui, const FileOperationRequest &request,
            const GioFileOperationService::ChunkObserver &chunkObserver)
        : ui_(ui)
        , operation_(request.operation)
        , cancellable_(g_cancellable_new())
        , progress_(request.sources.size())
        , bridge_(ui, &context_, [this] { questionAnswered(); })
        , worker_(request, bridge_, progress_, cancellable_.get(), chunkObserver)
    {
    }

    void exec()
    {
        QEventLoop loop;
        bool workDone = false;
        const std::unique_ptr<QThread> thread(QThread::create([this] { worker_.run(); }));
        QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
            workDone = true;
            loop.quit();
        });
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &context_, [this] { tick(); });
        ticker.start(GioFileOperationService::progressIntervalMs);
        clock_.start();
        thread->start();
        // An application that quits ends every event loop, but the worker
        // may still wait for an answer.
        while (!workDone)
            loop.exec();
        thread->wait();
        if (progressShown_)
            ui_.endProgress();
    }

private:
    void tick()
    {
        if (bridge_.isAsking())
            return;
        if (!progressShown_ && clock_.elapsed() >= GioFileOperationService::progressDelayMs) {
            ui_.beginProgress(operation_, [cancellable = cancellable_.get()] { g_cancellable_cancel(cancellable); });
            progressShown_ = true;
        }
        if (progressShown_)
            ui_.updateProgress(progress_.snapshot());
    }

    // Time spent on a question is no work time.
    void questionAnswered()
    {
        if (!progressShown_)
            clock_.restart();
    }

    FileOperationUi &ui_;
    const Operation operation_;
    QObject context_;
    GOwned<GCancellable> cancellable_;
    ProgressState progress_;
    UiBridge bridge_;
    Worker worker_;
    QElapsedTimer clock_;
    bool progressShown_ = false;
};

} // namespace

GioFileOperationService::GioFileOperationService(FileOperationUi &ui)
    : ui_(ui)
{
}

GioFileOperationService::~GioFileOperationService() = default;

void GioFileOperationService::run(const FileOperationRequest &request)
{
    if (request.sources.isEmpty())
        return;
    const bool permanently = !(request.flags & FileOperationRequest::AllowUndo);
    if (request.operation == Operation::Delete && !ui_.confirmDelete(request.sources, permanently))
        return;
    Session(ui_, request, chunkObserver_).exec();
}

void GioFileOperationService::setChunkObserver(ChunkObserver observer)
{
    chunkObserver_ = std::move(observer);
}
