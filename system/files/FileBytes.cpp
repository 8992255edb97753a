#include "system/files/FileBytes.h"

#include "system/files/FileDescriptor.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appends what is left of the file; false on a read error. `limit`: stop
// there (the size the file had); 0 for files that tell no size, as in
// /proc, which are read to their end.
bool readRest(int fd, QByteArray &bytes, qint64 limit)
{
    constexpr qsizetype chunkBytes = 1 << 20;
    for (;;) {
        const qsizetype filled = bytes.size();
        const qsizetype wanted = limit > 0 ? std::min<qint64>(chunkBytes, limit - filled) : chunkBytes;
        if (wanted <= 0)
            return true;
        bytes.resize(filled + wanted);
        const ssize_t got = ::pread(fd, bytes.data() + filled, size_t(wanted), off_t(filled));
        if (got < 0 && errno == EINTR) {
            bytes.resize(filled);
            continue;
        }
        bytes.resize(filled + std::max<ssize_t>(got, 0));
        if (got <= 0)
            return got == 0;
    }
}

constexpr int fileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Opens each folder of the path in the one before it, so that no call
// sees more than one name.
FileDescriptor openByFolders(const QByteArray &nativePath)
{
    const QList<QByteArray> names = nativePath.split('/');
    FileDescriptor folder(::open(nativePath.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (qsizetype i = 0; folder.isOpen() && i + 1 < names.size(); ++i) {
        if (!names[i].isEmpty())
            folder = FileDescriptor(::openat(folder.get(), names[i].constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!folder.isOpen())
        return {};
    return FileDescriptor(::openat(folder.get(), names.constLast().constData(), fileFlags));
}

std::optional<QByteArray> readOpenFile(const FileDescriptor &file, const struct stat &facts, qint64 maxBytes)
{
    try {
        const qint64 limit = facts.st_size > 0 ? std::min<qint64>(facts.st_size, maxBytes) : maxBytes;
        QByteArray bytes;
        bytes.reserve(std::min<qint64>(facts.st_size, maxBytes));
        if (!readRest(file.get(), bytes, limit))
            return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<OpenFile> openRegularFile(const QByteArray &nativePath)
{
    FileDescriptor file(::open(nativePath.constData(), fileFlags));
    if (!file.isOpen() && errno == ENAMETOOLONG)
        file = openByFolders(nativePath);
    struct stat facts;
    if (!file.isOpen() || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return OpenFile{std::move(file), facts};
}

std::optional<QByteArray> readFileBytes(const QByteArray &nativePath, qint64 maxBytes)
{
    const auto opened = openRegularFile(nativePath);
    if (!opened)
        return std::nullopt;
    return readOpenFile(opened->file, opened->facts, maxBytes);
}

std::optional<QByteArray> readSmallFile(const QByteArray &nativePath, qint64 maxBytes)
{
    const auto opened = openRegularFile(nativePath);
    if (!opened || opened->facts.st_size > maxBytes)
        return std::nullopt;
    // A file that tells no size (as in /proc) is read to its end: one byte
    // more tells one past the limit.
    std::optional<QByteArray> bytes = readOpenFile(opened->file, opened->facts, maxBytes + 1);
    if (bytes && bytes->size() > maxBytes)
        return std::nullopt;
    return bytes;
}
