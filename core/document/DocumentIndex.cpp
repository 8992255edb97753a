/*
 * Guards a SegmentIndex and the SegmentFinder that fills it with one mutex: the feeding thread
 * decodes each block under the lock, and readers take the lock for each single answer they copy
 * out. A reader counts itself in readersWaiting_ before it locks, and the writer yields until that
 * count is zero before it locks, so waiting readers get in between blocks. finish() keeps a copy
 * of the finder and the segment count, so that later feeds can undo what it concluded about the
 * end.
 */
#include "core/document/DocumentIndex.h"

#include "core/threads/SpinPause.h"

#include <thread>

namespace {

constexpr int spinTries = 4096;

} // namespace

class DocumentIndex::ReadLock {
public:
    // The writer holds the lock for a few microseconds at a time: trying
    // for a while gets it sooner than sleeping and being woken, and lets the
    // writer, who waits for its readers, go on sooner too.
    explicit ReadLock(const DocumentIndex &index)
        : lock_(index.mutex_, std::defer_lock)
    {
        ++index.readersWaiting_;
        // A blocking lock is taken only when spinning for spinTries attempts has not got it.
        if (!spinUntil([this] { return lock_.try_lock(); }, spinTries))
            lock_.lock();
        // The count drops only once the lock is held, so a writer that sees zero can only queue
        // behind readers that are already inside.
        --index.readersWaiting_;
    }

private:
    std::unique_lock<std::mutex> lock_;
};

namespace {

SegmentIndex firstSegment(qint64 byteOffset)
{
    SegmentIndex index;
    // Character 0 starts at the byte just after the mark, in a segment that does not end a line.
    index.append({byteOffset, 0}, false);
    return index;
}

} // namespace

DocumentIndex::DocumentIndex(EncodingMark mark)
    : encoding_(mark.encoding)
    , index_(firstSegment(mark.length))
    , finder_(mark.encoding, index_)
    , fedBytes_(mark.length)
    , endByte_(mark.length)
{
}

qint64 DocumentIndex::length() const
{
    const ReadLock lock(*this);
    return length_;
}

qsizetype DocumentIndex::segmentCount() const
{
    const ReadLock lock(*this);
    return index_.size();
}

SegmentIndex::Segment DocumentIndex::segment(qsizetype segment) const
{
    const ReadLock lock(*this);
    return index_.at(segment);
}

bool DocumentIndex::segmentEndsLine(qsizetype segment) const
{
    const ReadLock lock(*this);
    return index_.endsLine(segment);
}

qsizetype DocumentIndex::segmentAt(qint64 position) const
{
    const ReadLock lock(*this);
    return index_.find(position);
}

qint64 DocumentIndex::segmentEndByte(qsizetype segment) const
{
    const ReadLock lock(*this);
    // The last segment ends where the characters decoded so far end, which can be short of
    // fedBytes_ while a sequence is still incomplete.
    return segment + 1 < index_.size() ? index_.at(segment + 1).byteOffset : endByte_;
}

qint64 DocumentIndex::indexedBytes() const
{
    const ReadLock lock(*this);
    return fedBytes_;
}

bool DocumentIndex::finished() const
{
    const ReadLock lock(*this);
    return beforeFinish_.has_value();
}

qint64 DocumentIndex::memoryBytes() const
{
    const ReadLock lock(*this);
    return index_.memoryBytes();
}

void DocumentIndex::feed(QByteArrayView bytes)
{
    feedWith(bytes.size(), [&] { finder_.feed(bytes); });
}

void DocumentIndex::feedAscii(QByteArrayView bytes, std::span<const quint16> lineEnds)
{
    feedWith(bytes.size(), [&] { finder_.feedAscii(bytes, lineEnds); });
}

template <class Feed>
void DocumentIndex::feedWith(qsizetype bytes, Feed &&feed)
{
    const auto lock = lockToWrite();
    if (beforeFinish_)
        takeBackFinish();
    feed();
    fedBytes_ += bytes;
    noteProgress();
}

void DocumentIndex::finish()
{
    const auto lock = lockToWrite();
    // A second finish() with no feed in between changes nothing and keeps the first saved state.
    if (beforeFinish_)
        return;
    // Taken before finish() changes the finder, so takeBackFinish can go back to the state just
    // after the last block.
    beforeFinish_ = finder_;
    countBeforeFinish_ = index_.size();
    finder_.finish();
    noteProgress();
}

std::unique_lock<std::mutex> DocumentIndex::lockToWrite()
{
    while (readersWaiting_.load() > 0)
        std::this_thread::yield();
    return std::unique_lock(mutex_);
}

// A sequence left unfinished at the old end may go on in the new bytes.
void DocumentIndex::takeBackFinish()
{
    index_.truncate(countBeforeFinish_);
    finder_ = *beforeFinish_;
    beforeFinish_.reset();
}

void DocumentIndex::noteProgress()
{
    // Cached under the write lock, so that readers never touch finder_ while it decodes.
    length_ = finder_.characters();
    endByte_ = finder_.byteEnd();
}
