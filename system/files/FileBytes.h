#pragma once

#include "system/files/FileDescriptor.h"

#include <QByteArray>

#include <limits>
#include <optional>

#include <sys/stat.h>

struct OpenFile {
    FileDescriptor file;
    struct stat facts;
};

// The regular file at `nativePath`, opened for reading without ever
// blocking, with its status; nothing for a FIFO, socket or device, or a
// file that cannot be opened. A path longer than the system takes whole is
// opened folder by folder.
std::optional<OpenFile> openRegularFile(const QByteArray &nativePath);

// The whole content of a regular file (file system bytes for the path),
// read without ever blocking on it: a FIFO, socket or device is refused.
// A file that grows while it is read is read as far as the size it had
// when opened. Nothing when the file cannot be opened or read, or is too
// large to hold in memory. `maxBytes`: only the file's first bytes, up to
// that many (at least 1), are read.
std::optional<QByteArray> readFileBytes(const QByteArray &nativePath,
                                        qint64 maxBytes = std::numeric_limits<qint64>::max());

// The whole content of a regular file of at most `maxBytes`, read as
// readFileBytes reads; nothing for a larger file, which is not read.
std::optional<QByteArray> readSmallFile(const QByteArray &nativePath, qint64 maxBytes);
