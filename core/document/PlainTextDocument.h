#pragma once

#include "core/text/TextDecoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A file's text for the viewer, read as the content test reads it (see
// TextDecoding.h): positions count characters, and every character stands
// for a definite place in the file.
//
// The document keeps the file's bytes, never the decoded text, and an index
// made in one pass over the bytes, so that any part of the text is decoded
// only when it is wanted, whatever the size of the file. The index marks
// where each segment starts: a segment is a run of characters shown as one
// line. A segment ends after each '\n', and a longer line is cut into
// segments of maxSegmentChars characters, so that no layout ever handles a
// huge line. A cut never falls before a '\n', nor between the CR and the
// '\n' of a CR-LF line end that comes right after maxSegmentChars
// characters, so a segment holds up to maxSegmentChars + 2 characters. The
// text after the last '\n' is a segment too, even when empty: there is
// always one, and the end of the text lies in the last.
//
// Copies share the bytes and the index.
class PlainTextDocument {
public:
    static constexpr qint64 maxSegmentChars = 8192;

    PlainTextDocument();
    explicit PlainTextDocument(QByteArray bytes);

    TextEncoding encoding() const { return mark_.encoding; }
    qint64 length() const { return length_; }

    qsizetype segmentCount() const { return segments_.size(); }
    qint64 segmentStart(qsizetype segment) const { return segments_[segment].start; }
    // Characters, its '\n' included.
    qint64 segmentLength(qsizetype segment) const;
    bool segmentEndsLine(qsizetype segment) const;
    // The segment that holds the character at `position` (clamped to the
    // text); the end of the text is in the last segment.
    qsizetype segmentAt(qint64 position) const;
    // Without the final '\n'.
    QString segmentText(qsizetype segment) const;

    QString text() const;
    // The characters of [start, start + length) that lie in the text.
    QString text(qint64 start, qint64 length) const;

private:
    class Indexer;

    struct Segment {
        qint64 byteOffset; // in the file, the byte order mark included
        qint64 start;      // in characters
    };

    qint64 segmentEndByte(qsizetype segment) const;

    QByteArray bytes_;
    EncodingMark mark_;
    QList<Segment> segments_;
    qint64 length_ = 0;
};
