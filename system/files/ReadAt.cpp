/*
 * Loops pread until the buffer is full, returning a short count only at the end of the file.
 */
#include "system/files/ReadAt.h"

#include <cerrno>

#include <unistd.h>

qint64 readAt(int fd, qint64 offset, char *buffer, qsizetype capacity)
{
    qint64 total = 0;
    while (total < capacity) {
        const ssize_t got = ::pread(fd, buffer + total, size_t(capacity - total), off_t(offset + total));
        // A call cut short by a signal is retried at the same offset.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}
