/*
 * Decodes any stretch of a document's text on demand. The index gives the segments that cover a
 * character range; the bytes of those segments are read from the DocumentBytes source and decoded
 * with a ChunkDecoder into a SliceSink, which drops the characters before the range and keeps only
 * its length. A document made from bytes in memory indexes them all at once and wraps them in
 * MemoryBytes.
 */
#include "core/document/PlainTextDocument.h"

#include "core/text/ChunkDecoder.h"
#include "core/text/CodePoints.h"

#include <algorithm>

namespace {

class MemoryBytes : public DocumentBytes {
public:
    explicit MemoryBytes(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }

    QByteArray read(qint64 offset, qint64 length) const override
    {
        const qint64 begin = std::clamp<qint64>(offset, 0, bytes_.size());
        // Out-of-range requests shrink instead of failing: with 10 bytes, read(8, 5) gives 2 bytes
        // and read(12, 3) gives none.
        return bytes_.sliced(begin, std::clamp<qint64>(length, 0, bytes_.size() - begin));
    }

private:
    QByteArray bytes_;
};

std::shared_ptr<DocumentIndex> indexOf(const QByteArray &bytes)
{
    const EncodingMark mark = detectEncodingMark(bytes);
    auto index = std::make_shared<DocumentIndex>(mark);
    // The mark's bytes are not fed, because the index's first segment already starts after them.
    // finish() follows at once, since these bytes are the whole file.
    index->feed(QByteArrayView(bytes).sliced(mark.length));
    index->finish();
    return index;
}

// Appends the characters of [skip, skip + take) of what a decoder hands
// over.
struct SliceSink {
    QString &text;
    qint64 skip;
    qint64 take;

    void character(char32_t c)
    {
        if (skip > 0) {
            --skip;
        } else if (take > 0) {
            appendCodePoint(text, c);
            --take;
        }
    }

    void asciiRun(const char *bytes, qsizetype count)
    {
        // For example, with skip 3 and take 4, a run of 10 bytes drops 3, appends the next 4 and
        // ignores the remaining 3.
        const qint64 skipped = std::min<qint64>(skip, count);
        skip -= skipped;
        const qint64 taken = std::min<qint64>(take, count - skipped);
        take -= taken;
        text += QLatin1StringView(bytes + skipped, taken);
    }
};

} // namespace

PlainTextDocument::PlainTextDocument()
    : PlainTextDocument(QByteArray())
{
}

PlainTextDocument::PlainTextDocument(QByteArray bytes)
    : index_(indexOf(bytes))
{
    // Done in the body because bytes_ is declared before index_: moving bytes in the initializer
    // list would leave indexOf reading an empty array.
    bytes_ = std::make_shared<const MemoryBytes>(std::move(bytes));
}

PlainTextDocument::PlainTextDocument(std::shared_ptr<const DocumentBytes> bytes,
                                     std::shared_ptr<const DocumentIndex> index)
    : bytes_(std::move(bytes))
    , index_(std::move(index))
{
}

qint64 PlainTextDocument::segmentLength(qsizetype segment) const
{
    // The last segment runs to the end of the text.
    const qint64 end = segment + 1 < segmentCount() ? segmentStart(segment + 1) : length();
    return end - segmentStart(segment);
}

QString PlainTextDocument::segmentText(qsizetype segment) const
{
    return text(segmentStart(segment), segmentLength(segment) - (segmentEndsLine(segment) ? 1 : 0));
}

// Segments start on character boundaries of the whole text, so decoding
// from the start of one gives the characters the whole text has there.
QString PlainTextDocument::text(qint64 start, qint64 length) const
{
    const qint64 begin = std::clamp<qint64>(start, 0, this->length());
    const qint64 end = std::clamp<qint64>(start + length, begin, this->length());
    if (begin == end)
        return {};
    const qsizetype first = segmentAt(begin);
    // Uses the last character, not end, so that a range ending exactly where a segment starts does
    // not read that segment.
    const qsizetype last = segmentAt(end - 1);
    const SegmentIndex::Segment from = index_->segment(first);
    QString text;
    text.reserve(end - begin);
    // The range starts begin - from.start characters into the first segment's decoded characters.
    SliceSink sink{text, begin - from.start, end - begin};
    ChunkDecoder decoder(encoding());
    decoder.feed(bytes_->read(from.byteOffset, index_->segmentEndByte(last) - from.byteOffset), sink);
    decoder.finish(sink);
    return text;
}
