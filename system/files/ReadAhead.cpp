/*
 * A reader thread and the caller pass buffers back and forth under one mutex: the thread takes a
 * spare, fills it and queues it, and next() takes the oldest queued block and gives the caller's
 * previous one back as a spare. The thread waits whenever no spare is left.
 */
#include "system/files/ReadAhead.h"

#include <algorithm>

namespace {

// Enough to keep the reader busy while a block is worked on.
constexpr int blocksAhead = 2;

} // namespace

ReadAhead::ReadAhead(const Reader &reader, qint64 from, qint64 end, qsizetype blockBytes)
    : reader_(reader)
{
    for (int i = 0; i < blocksAhead; ++i)
        spare_.emplace_back(blockBytes, Qt::Uninitialized);
    // The spares exist before the thread starts, since run takes one at once.
    thread_ = std::thread([this, from, end, blockBytes] { run(from, end, blockBytes); });
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    changed_.notify_all();
    // quitting_, set under the lock, wakes a thread waiting for a spare; a read already under way
    // finishes first.
    thread_.join();
}

qint64 ReadAhead::next(QByteArray &block)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !read_.empty(); });
    Read read = std::move(read_.front());
    read_.pop_front();
    if (!block.isNull())
        spare_.push_back(std::move(block));
    block = std::move(read.bytes);
    lock.unlock();
    changed_.notify_all();
    return read.got;
}

// The last block handed over says how the file ended: 0 or -1.
void ReadAhead::run(qint64 from, qint64 end, qsizetype blockBytes)
{
    for (qint64 at = from;;) {
        QByteArray buffer;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return quitting_ || !spare_.empty(); });
            if (quitting_)
                return;
            buffer = std::move(spare_.back());
            spare_.pop_back();
        }
        // Past `end` the thread queues a 0 without calling the reader, which next() hands on as
        // the end.
        const qint64 got = at < end ? reader_(at, buffer.data(), qsizetype(std::min<qint64>(blockBytes, end - at))) : 0;
        {
            std::lock_guard lock(mutex_);
            read_.push_back({std::move(buffer), got});
        }
        changed_.notify_all();
        // After the end or an error nothing more is queued, so next() then waits forever.
        if (got <= 0)
            return;
        at += got;
    }
}
