#pragma once

#include "core/document/DocumentBytes.h"
#include "system/files/FileDescriptor.h"

#include <QCache>

#include <atomic>
#include <memory>
#include <mutex>

// A document's bytes read from its open file block by block with pread(2),
// never mapped (a mapped file cut short by another program would kill the
// process), the blocks used last kept up to a bound.
//
// Once the file is found shorter than the size given, no block is read
// from it any more: the bytes at a place may no longer be those the index
// was made of. The blocks kept still serve.
class FileBlocks : public DocumentBytes {
public:
    static constexpr qint64 blockBytes = 64 * 1024;
    static constexpr int keptBlocks = 256;

    FileBlocks(std::shared_ptr<const FileDescriptor> file, qint64 size);

    QByteArray read(qint64 offset, qint64 length) const override;

    // The size the document's index counts on; larger when the bytes
    // appended to the file are taken in.
    void setSize(qint64 size);
    bool cutShort() const { return cutShort_.load(std::memory_order_relaxed); }

private:
    const QByteArray *block(qint64 index) const;
    bool fileStillWhole() const;

    std::shared_ptr<const FileDescriptor> file_;
    qint64 size_;
    mutable std::atomic<bool> cutShort_ = false;
    mutable std::mutex mutex_; // guards the blocks and the size
    mutable QCache<qint64, QByteArray> blocks_;
};
