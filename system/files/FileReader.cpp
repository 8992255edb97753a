#include "system/files/FileReader.h"

#include "system/files/ReadAt.h"

#include <algorithm>

FileReader::FileReader(int fd, qint64 size, const std::atomic<bool> *cancelled)
    : fd_(fd)
    , size_(size)
    , cancelled_(cancelled)
{
}

qsizetype FileReader::read(char *buffer, qsizetype capacity)
{
    if (cancelled_ && cancelled_->load(std::memory_order_relaxed)) {
        failed_ = atEnd_ = true;
        return 0;
    }
    qsizetype total = 0;
    while (total < capacity && !atEnd_) {
        // A file that grows while it is read ends at the size it had: one
        // written faster than it is read would never end otherwise.
        const qsizetype wanted =
            size_ > 0 ? qsizetype(std::min<qint64>(capacity - total, size_ - offset_)) : capacity - total;
        const qint64 got = ::readAt(fd_, offset_, buffer + total, wanted);
        if (got <= 0) {
            failed_ = got < 0;
            atEnd_ = true;
            break;
        }
        total += got;
        offset_ += got;
        // Reaching the size fstat gave saves a read per file. Files that
        // give no size, as in /proc, are read until read() says so.
        atEnd_ = offset_ == size_;
    }
    return total;
}

qsizetype FileReader::readAt(qint64 offset, char *buffer, qsizetype capacity)
{
    const qint64 got = ::readAt(fd_, offset, buffer, capacity);
    failed_ = failed_ || got < 0;
    return got < 0 ? 0 : got;
}

void FileReader::restart()
{
    offset_ = 0;
    atEnd_ = false;
    failed_ = false;
}
