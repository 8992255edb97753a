#include "core/document/DocumentIndex.h"

namespace {

SegmentIndex firstSegment(qint64 byteOffset)
{
    SegmentIndex index;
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
    std::lock_guard lock(mutex_);
    return length_;
}

qsizetype DocumentIndex::segmentCount() const
{
    std::lock_guard lock(mutex_);
    return index_.size();
}

SegmentIndex::Segment DocumentIndex::segment(qsizetype segment) const
{
    std::lock_guard lock(mutex_);
    return index_.at(segment);
}

bool DocumentIndex::segmentEndsLine(qsizetype segment) const
{
    std::lock_guard lock(mutex_);
    return index_.endsLine(segment);
}

qsizetype DocumentIndex::segmentAt(qint64 position) const
{
    std::lock_guard lock(mutex_);
    return index_.find(position);
}

qint64 DocumentIndex::segmentEndByte(qsizetype segment) const
{
    std::lock_guard lock(mutex_);
    return segment + 1 < index_.size() ? index_.at(segment + 1).byteOffset : endByte_;
}

qint64 DocumentIndex::indexedBytes() const
{
    std::lock_guard lock(mutex_);
    return fedBytes_;
}

bool DocumentIndex::finished() const
{
    std::lock_guard lock(mutex_);
    return beforeFinish_.has_value();
}

qint64 DocumentIndex::memoryBytes() const
{
    std::lock_guard lock(mutex_);
    return index_.memoryBytes();
}

void DocumentIndex::feed(QByteArrayView bytes)
{
    std::lock_guard lock(mutex_);
    if (beforeFinish_)
        takeBackFinish();
    finder_.feed(bytes);
    fedBytes_ += bytes.size();
    noteProgress();
}

void DocumentIndex::finish()
{
    std::lock_guard lock(mutex_);
    if (beforeFinish_)
        return;
    beforeFinish_ = finder_;
    countBeforeFinish_ = index_.size();
    finder_.finish();
    noteProgress();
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
    length_ = finder_.characters();
    endByte_ = finder_.byteEnd();
}
