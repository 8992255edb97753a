#pragma once

#include "core/document/PagedArray.h"

#include <QtGlobal>

// Where the segments of a text start (see PlainTextDocument), kept
// compactly: every 64th segment's byte offset and character position in
// full, and for each segment between them how many bytes and characters
// the one before it takes, as variable-length numbers. A file of short
// lines costs between two and three bytes a line.
//
// With each start goes whether the segment before it ends with a '\n' (the
// alternative being a cut in a long line), so that telling needs no byte of
// the file.
class SegmentIndex {
public:
    struct Segment {
        qint64 byteOffset; // in the file, the byte order mark included
        qint64 start;      // in characters
    };

    qsizetype size() const { return count_; }
    Segment at(qsizetype segment) const;
    // False for the last segment, which ends with the text.
    bool endsLine(qsizetype segment) const;
    // The last segment that starts at or before `position`.
    qsizetype find(qint64 position) const;

    // `previousEndsLine`: the segment before ends with a '\n'.
    void append(Segment segment, bool previousEndsLine)
    {
        const quint64 bytes = quint64(segment.byteOffset - last_.byteOffset);
        const quint64 flaggedExtra = (bytes - quint64(segment.start - last_.start)) << 1 | quint64(previousEndsLine);
        if ((count_ & (groupSize - 1)) != 0 && bytes < 0x80 && flaggedExtra < 0x80) {
            deltas_.append(quint8(bytes));
            deltas_.append(quint8(flaggedExtra));
            last_ = segment;
            ++count_;
        } else {
            appendSlowly(segment, previousEndsLine);
        }
    }
    // The starts after lines of ASCII text that follow one another from the
    // last start, each of the given bytes (under 16,384) and ending with a '\n'. Quicker
    // than appending them one by one: millions of short lines come this way.
    void appendAsciiLines(const quint16 *lengths, qsizetype count);
    // Keeps the first `count` segments.
    void truncate(qsizetype count);

    qint64 memoryBytes() const { return groups_.memoryBytes() + deltas_.memoryBytes(); }

private:
    static constexpr int groupBits = 6;
    static constexpr qsizetype groupSize = qsizetype(1) << groupBits;

    struct Group {
        qint64 byteOffset;
        qint64 start;
        qint64 deltas; // where its segments' deltas begin, shifted up one bit, over previousEndsLine
    };

    // Reads the segments of a group one after the other.
    class Cursor;
    Cursor seek(qsizetype segment) const;

    void appendSlowly(Segment segment, bool previousEndsLine);
    void appendNumber(quint64 value);

    PagedArray<Group, 12> groups_;
    PagedArray<quint8, 16> deltas_;
    qsizetype count_ = 0;
    Segment last_{0, 0};
};
