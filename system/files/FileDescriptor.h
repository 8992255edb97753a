#pragma once

// An open file descriptor, closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    FileDescriptor(FileDescriptor &&other) noexcept
        : fd_(other.release())
    {
    }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release();
    // Closes now, to learn of a late write error.
    bool close();

private:
    int fd_ = -1;
};
