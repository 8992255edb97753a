#pragma once

#include "core/document/DocumentBytes.h"
#include "core/document/DocumentIndex.h"
#include "core/document/SegmentFinder.h"
#include "core/text/TextDecoding.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A file's text for the viewer, read as the content test reads it (see
// TextDecoding.h): positions count characters, and every character stands
// for a definite place in the file.
//
// The document reads the file's bytes where it needs them, never holding
// the decoded text, and keeps an index made in one pass over the bytes
// (DocumentIndex), so that any part of the text is decoded only when it is
// wanted, whatever the size of the file. The index marks where each segment
// starts: a segment is a run of characters shown as one line. A segment
// ends after each '\n', and a longer line is cut into segments of
// maxSegmentChars characters, so that no layout ever handles a huge line. A
// cut never falls before a '\n', nor between the CR and the '\n' of a CR-LF
// line end that comes right after maxSegmentChars characters, so a segment
// holds up to maxSegmentChars + 2 characters. The text after the last '\n'
// is a segment too, even when empty: there is always one, and the end of
// the text lies in the last.
//
// A document of a file may be shown while its index is still built on
// another thread: it then holds the text indexed so far, and grows.
//
// Copies share the bytes and the index.
class PlainTextDocument {
public:
    static constexpr qint64 maxSegmentChars = SegmentFinder::maxSegmentChars;

    PlainTextDocument();
    // Bytes at hand, indexed at once.
    explicit PlainTextDocument(QByteArray bytes);
    PlainTextDocument(std::shared_ptr<const DocumentBytes> bytes, std::shared_ptr<const DocumentIndex> index);

    TextEncoding encoding() const { return index_->encoding(); }
    qint64 length() const { return index_->length(); }
    const DocumentIndex &index() const { return *index_; }

    qsizetype segmentCount() const { return index_->segmentCount(); }
    qint64 segmentStart(qsizetype segment) const { return index_->segment(segment).start; }
    // Characters, its '\n' included.
    qint64 segmentLength(qsizetype segment) const;
    bool segmentEndsLine(qsizetype segment) const { return index_->segmentEndsLine(segment); }
    // The segment that holds the character at `position` (clamped to the
    // text); the end of the text is in the last segment.
    qsizetype segmentAt(qint64 position) const { return index_->segmentAt(position); }
    // Without the final '\n'.
    QString segmentText(qsizetype segment) const;

    // Where the segment's bytes start and end in the file.
    qint64 segmentByteOffset(qsizetype segment) const { return index_->segment(segment).byteOffset; }
    qint64 segmentEndByte(qsizetype segment) const { return index_->segmentEndByte(segment); }
    // The file's bytes of [offset, offset + length), as far as they can be
    // had; the byte order mark is what comes before the first segment.
    QByteArray bytes(qint64 offset, qint64 length) const { return bytes_->read(offset, length); }

    QString text() const { return text(0, length()); }
    // The characters of [start, start + length) that lie in the text.
    QString text(qint64 start, qint64 length) const;

private:
    std::shared_ptr<const DocumentBytes> bytes_;
    std::shared_ptr<const DocumentIndex> index_;
};
