#include "core/document/SegmentIndex.h"

#include <algorithm>

namespace {

constexpr int maxNumberBytes = 10;

// Seven bits a byte, the lowest first, the high bit set on all bytes but
// the last; returns the bytes written.
int writeNumber(quint64 value, quint8 *out)
{
    int written = 0;
    for (; value >= 0x80; value >>= 7)
        out[written++] = quint8(value | 0x80);
    out[written++] = quint8(value);
    return written;
}

} // namespace

class SegmentIndex::Cursor {
public:
    Cursor(const SegmentIndex &index, qsizetype group)
        : deltas_(index.deltas_)
    {
        const Group &first = index.groups_[group];
        segment_ = {first.byteOffset, first.start};
        next_ = first.deltas >> 1;
        previousEndsLine_ = first.deltas & 1;
    }

    const Segment &segment() const { return segment_; }
    bool previousEndsLine() const { return previousEndsLine_; }
    qint64 deltaPosition() const { return next_; }

    void advance()
    {
        const quint64 bytes = readNumber();
        const quint64 flaggedExtra = readNumber();
        segment_.byteOffset += qint64(bytes);
        segment_.start += qint64(bytes - (flaggedExtra >> 1));
        previousEndsLine_ = flaggedExtra & 1;
    }

private:
    quint64 readNumber()
    {
        quint64 value = 0;
        for (int shift = 0;; shift += 7) {
            const quint8 byte = deltas_[next_++];
            value |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
    }

    const PagedArray<quint8, 16> &deltas_;
    Segment segment_;
    qint64 next_;
    bool previousEndsLine_;
};

SegmentIndex::Cursor SegmentIndex::seek(qsizetype segment) const
{
    Cursor cursor(*this, segment >> groupBits);
    for (qsizetype i = segment & (groupSize - 1); i > 0; --i)
        cursor.advance();
    return cursor;
}

SegmentIndex::Segment SegmentIndex::at(qsizetype segment) const
{
    return seek(segment).segment();
}

bool SegmentIndex::endsLine(qsizetype segment) const
{
    return segment + 1 < count_ && seek(segment + 1).previousEndsLine();
}

qsizetype SegmentIndex::find(qint64 position) const
{
    qsizetype low = 0; // the last group known to start at or before position
    qsizetype high = (count_ + groupSize - 1) >> groupBits;
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (groups_[middle].start <= position)
            low = middle;
        else
            high = middle;
    }
    qsizetype segment = low << groupBits;
    const qsizetype end = std::min(count_, segment + groupSize);
    for (Cursor cursor(*this, low); segment + 1 < end; ++segment) {
        cursor.advance();
        if (cursor.segment().start > position)
            break;
    }
    return segment;
}

// Each segment's byte count, then the bytes beyond one a character it
// takes (never negative: no character takes less than a byte) with the
// line flag in the low bit. Short lines take the quick way in append().
void SegmentIndex::appendSlowly(Segment segment, bool previousEndsLine)
{
    if ((count_ & (groupSize - 1)) == 0) {
        groups_.append({segment.byteOffset, segment.start, deltas_.size() << 1 | qint64(previousEndsLine)});
    } else {
        const quint64 bytes = quint64(segment.byteOffset - last_.byteOffset);
        const quint64 extra = bytes - quint64(segment.start - last_.start);
        appendNumber(bytes);
        appendNumber(extra << 1 | quint64(previousEndsLine));
    }
    last_ = segment;
    ++count_;
}

// The deltas go to a buffer on the stack first, and the index's own
// counts stay in locals meanwhile: a store to the byte pages could alias
// them and make each line reload them.
void SegmentIndex::appendAsciiLines(const quint16 *lengths, qsizetype count)
{
    constexpr qsizetype bufferBytes = 1024;
    constexpr quint8 asciiLineEnd = 1; // no bytes beyond one a character, and a '\n'
    quint8 buffer[bufferBytes];
    qsizetype buffered = 0;
    qsizetype segments = count_;
    Segment last = last_;
    for (qsizetype i = 0; i < count; ++i, ++segments) {
        const quint16 bytes = lengths[i];
        last.byteOffset += bytes;
        last.start += bytes;
        if ((segments & (groupSize - 1)) == 0) {
            deltas_.append(buffer, buffered);
            buffered = 0;
            groups_.append({last.byteOffset, last.start, deltas_.size() << 1 | qint64(asciiLineEnd)});
            continue;
        }
        buffered += writeNumber(bytes, buffer + buffered);
        buffer[buffered++] = asciiLineEnd;
        if (buffered > bufferBytes - maxNumberBytes - 1) {
            deltas_.append(buffer, buffered);
            buffered = 0;
        }
    }
    deltas_.append(buffer, buffered);
    count_ = segments;
    last_ = last;
}

void SegmentIndex::truncate(qsizetype count)
{
    if (count >= count_)
        return;
    if (count <= 0) {
        groups_.truncate(0);
        deltas_.truncate(0);
        count_ = 0;
        last_ = {0, 0};
        return;
    }
    const qsizetype lastKept = count - 1;
    const Cursor cursor = seek(lastKept);
    groups_.truncate((lastKept >> groupBits) + 1);
    deltas_.truncate(cursor.deltaPosition());
    last_ = cursor.segment();
    count_ = count;
}

void SegmentIndex::appendNumber(quint64 value)
{
    quint8 bytes[maxNumberBytes];
    deltas_.append(bytes, writeNumber(value, bytes));
}
