#include "core/document/PlainTextDocument.h"

#include "core/text/ChunkDecoder.h"
#include "core/text/CodePoints.h"
#include "core/text/EscapedBytes.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes a character the UTF-8 decoder hands over takes in the file.
int utf8Bytes(char32_t c)
{
    if (c >= escapedByte(0x80) && c <= escapedByte(0xFF))
        return 1;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The bytes a character the UTF-16 decoder hands over takes in the file.
// An odd final byte counts as two, which is harmless: no segment starts
// after it.
int utf16Bytes(char32_t c)
{
    return QChar::requiresSurrogates(c) ? 4 : 2;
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
        const qint64 skipped = std::min<qint64>(skip, count);
        skip -= skipped;
        const qint64 taken = std::min<qint64>(take, count - skipped);
        take -= taken;
        text += QLatin1StringView(bytes + skipped, taken);
    }
};

} // namespace

// Marks where segments start as the decoder hands over the characters.
class PlainTextDocument::Indexer {
public:
    Indexer(TextEncoding encoding, QList<Segment> &segments)
        : utf8_(encoding == TextEncoding::Utf8)
        , segments_(segments)
        , byteOffset_(segments.constLast().byteOffset)
    {
    }

    qint64 characters() const { return characters_; }

    void character(char32_t c)
    {
        if (mustCutBefore(c))
            startSegment();
        take(1, utf8_ ? utf8Bytes(c) : utf16Bytes(c));
        if (c == u'\n')
            startSegment();
    }

    // From UTF-8 only, where '\n' always comes in an ASCII run.
    void asciiRun(const char *bytes, qsizetype count)
    {
        const char *const end = bytes + count;
        while (bytes != end) {
            const auto *newline = static_cast<const char *>(std::memchr(bytes, '\n', end - bytes));
            takeLinePiece(bytes, newline ? newline : end);
            if (!newline)
                return;
            take(1, 1);
            startSegment();
            bytes = newline + 1;
        }
    }

private:
    qint64 segmentChars() const { return characters_ - segmentStart_; }

    bool mustCutBefore(char32_t c) const
    {
        const qint64 held = segmentChars();
        return held >= maxSegmentChars && c != u'\n' && !(c == u'\r' && held == maxSegmentChars);
    }

    // ASCII characters with no '\n' among them: whole runs while the
    // segment has room, one by one where it is full.
    void takeLinePiece(const char *p, const char *end)
    {
        while (p != end) {
            const qint64 room = maxSegmentChars - segmentChars();
            if (room > 0) {
                const qint64 count = std::min<qint64>(room, end - p);
                take(count, count);
                p += count;
                continue;
            }
            if (mustCutBefore(char32_t(*p)))
                startSegment();
            take(1, 1);
            ++p;
        }
    }

    void take(qint64 characters, qint64 bytes)
    {
        characters_ += characters;
        byteOffset_ += bytes;
    }

    void startSegment()
    {
        segments_.append({byteOffset_, characters_});
        segmentStart_ = characters_;
    }

    bool utf8_;
    QList<Segment> &segments_;
    qint64 byteOffset_;
    qint64 characters_ = 0;
    qint64 segmentStart_ = 0;
};

PlainTextDocument::PlainTextDocument()
    : segments_{{0, 0}}
{
}

PlainTextDocument::PlainTextDocument(QByteArray bytes)
    : bytes_(std::move(bytes))
    , mark_(detectEncodingMark(bytes_))
    , segments_{{mark_.length, 0}}
{
    Indexer indexer(mark_.encoding, segments_);
    ChunkDecoder decoder(mark_.encoding);
    decoder.feed(QByteArrayView(bytes_).sliced(mark_.length), indexer);
    decoder.finish(indexer);
    // The list's spare capacity is not squeezed out, which would copy it:
    // the pages of a large list that are never written take no memory.
    length_ = indexer.characters();
}

qint64 PlainTextDocument::segmentLength(qsizetype segment) const
{
    const qint64 end = segment + 1 < segments_.size() ? segments_[segment + 1].start : length_;
    return end - segments_[segment].start;
}

// A segment that ends with '\n' ends with its unit, and no other character
// ends in a unit with that value.
bool PlainTextDocument::segmentEndsLine(qsizetype segment) const
{
    if (segment + 1 >= segments_.size())
        return false;
    const char *end = bytes_.constData() + segments_[segment + 1].byteOffset;
    switch (mark_.encoding) {
    case TextEncoding::Utf8:
        return end[-1] == '\n';
    case TextEncoding::Utf16LittleEndian:
        return end[-2] == '\n' && end[-1] == '\0';
    case TextEncoding::Utf16BigEndian:
        return end[-2] == '\0' && end[-1] == '\n';
    }
    return false;
}

qsizetype PlainTextDocument::segmentAt(qint64 position) const
{
    const auto after = std::upper_bound(segments_.cbegin() + 1, segments_.cend(), position,
                                        [](qint64 p, const Segment &segment) { return p < segment.start; });
    return after - segments_.cbegin() - 1;
}

QString PlainTextDocument::segmentText(qsizetype segment) const
{
    return text(segmentStart(segment), segmentLength(segment) - (segmentEndsLine(segment) ? 1 : 0));
}

QString PlainTextDocument::text() const
{
    return decodeText(bytes_);
}

// Segments start on character boundaries of the whole text, so decoding
// from the start of one gives the characters the whole text has there.
QString PlainTextDocument::text(qint64 start, qint64 length) const
{
    const qint64 begin = std::clamp<qint64>(start, 0, length_);
    const qint64 end = std::clamp<qint64>(start + length, begin, length_);
    if (begin == end)
        return {};
    const qsizetype first = segmentAt(begin);
    const qsizetype last = segmentAt(end - 1);
    const qint64 firstByte = segments_[first].byteOffset;
    QString text;
    text.reserve(end - begin);
    SliceSink sink{text, begin - segments_[first].start, end - begin};
    ChunkDecoder decoder(mark_.encoding);
    decoder.feed(QByteArrayView(bytes_).sliced(firstByte, segmentEndByte(last) - firstByte), sink);
    decoder.finish(sink);
    return text;
}

qint64 PlainTextDocument::segmentEndByte(qsizetype segment) const
{
    return segment + 1 < segments_.size() ? segments_[segment + 1].byteOffset : bytes_.size();
}
