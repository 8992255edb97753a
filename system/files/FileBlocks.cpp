/*
 * Serves reads from 64 KiB blocks, which are read on a miss with readAt() and kept in a bounded
 * cache, all under one mutex. New blocks are read only while fstat() shows the file at least as
 * long as size_. setSize() drops the block that held the old end.
 */
#include "system/files/FileBlocks.h"

#include "system/files/ReadAt.h"

#include <algorithm>

#include <sys/stat.h>

FileBlocks::FileBlocks(std::shared_ptr<const FileDescriptor> file, qint64 size)
    : file_(std::move(file))
    , size_(size)
    , blocks_(keptBlocks)
{
}

QByteArray FileBlocks::read(qint64 offset, qint64 length) const
{
    const std::lock_guard lock(mutex_);
    QByteArray bytes;
    // A negative length reads nothing, and a negative offset starts at 0.
    const qint64 end = offset + std::max<qint64>(length, 0);
    for (qint64 at = std::max<qint64>(offset, 0); at < end;) {
        const QByteArray *held = block(at / blockBytes);
        const qint64 inBlock = at % blockBytes;
        // A missing or short block ends the read: only the bytes gathered so far are returned.
        if (!held || held->size() <= inBlock)
            break;
        const qint64 count = std::min<qint64>(held->size() - inBlock, end - at);
        // A request that fits in one block returns that block's slice without copying. For
        // example, offset 65530 with length 10 spans blocks 0 and 1, so it is joined instead.
        if (bytes.isEmpty() && count == end - at)
            return held->sliced(inBlock, count);
        bytes += QByteArrayView(*held).sliced(inBlock, count);
        at += count;
    }
    return bytes;
}

// The block that held the old end may have been read short.
void FileBlocks::setSize(qint64 size)
{
    const std::lock_guard lock(mutex_);
    // For example, with size_ 100000, block 1 is dropped and read again with its new bytes.
    blocks_.remove(size_ / blockBytes);
    size_ = size;
}

const QByteArray *FileBlocks::block(qint64 index) const
{
    if (const QByteArray *held = blocks_.object(index))
        return held;
    if (!fileStillWhole())
        return nullptr;
    auto read = std::make_unique<QByteArray>(blockBytes, Qt::Uninitialized);
    const qint64 got = readAt(file_->get(), index * blockBytes, read->data(), blockBytes);
    if (got <= 0)
        return nullptr;
    read->truncate(got);
    // QCache takes ownership of the block; if the cache rejects it, the block is deleted and
    // nullptr is returned.
    return blocks_.insert(index, read.release()) ? blocks_.object(index) : nullptr;
}

bool FileBlocks::fileStillWhole() const
{
    struct stat facts;
    // Once cutShort_ is set, it stays set and fstat() is no longer called.
    if (!cutShort_ && ::fstat(file_->get(), &facts) == 0 && facts.st_size < size_)
        cutShort_ = true;
    return !cutShort_;
}
