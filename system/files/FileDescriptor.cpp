/*
 * Owns one descriptor, -1 meaning none: it is closed when replaced or destroyed, unless release()
 * handed it on first.
 */
#include "system/files/FileDescriptor.h"

#include <unistd.h>

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileDescriptor::close()
{
    // Empties the owner before closing, so a failing close is never tried again.
    return ::close(release()) == 0;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}
