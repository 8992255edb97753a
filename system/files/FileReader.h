#pragma once

#include "core/search/ByteSource.h"

#include <atomic>

// Reads an open regular file from its start, chunk after chunk, with
// pread(2), so the file's own read position is left alone.
class FileReader : public ByteSource {
public:
    // `size`: the size fstat(2) gave, taken as the end once reached.
    // `cancelled`, when given and set, ends every read as an error.
    FileReader(int fd, qint64 size, const std::atomic<bool> *cancelled = nullptr);

    qsizetype read(char *buffer, qsizetype capacity) override;
    qsizetype readAt(qint64 offset, char *buffer, qsizetype capacity) override;
    void restart() override;
    bool failed() const override { return failed_; }

private:
    int fd_;
    qint64 size_;
    const std::atomic<bool> *cancelled_;
    qint64 offset_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};
