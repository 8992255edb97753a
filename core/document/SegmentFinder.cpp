#include "core/document/SegmentFinder.h"

#include "core/text/AsciiBlocks.h"
#include "core/text/EscapedBytes.h"

#include <algorithm>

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

} // namespace

SegmentFinder::SegmentFinder(TextEncoding encoding, SegmentIndex &index)
    : decoder_(encoding)
    , index_(&index)
    , utf8_(encoding == TextEncoding::Utf8)
    , byteOffset_(index.at(index.size() - 1).byteOffset)
    , characters_(index.at(index.size() - 1).start)
    , segmentStart_(characters_)
{
}

// UTF-8 text goes through the decoder only where it is not ASCII, a short
// stretch at a time, so that the rest is read in one pass for its line
// ends alone.
void SegmentFinder::feed(QByteArrayView bytes)
{
    constexpr qsizetype decodedStretch = 64;
    if (!utf8_) {
        decoder_.feed(bytes, *this);
        return;
    }
    Utf8Decoder &decoder = decoder_.utf8();
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p != end) {
        if (decoder.idle())
            p = takeAscii(p, end);
        const char *const stretchEnd = p + std::min<qsizetype>(decodedStretch, end - p);
        decoder.feed(QByteArrayView(p, stretchEnd), *this);
        p = stretchEnd;
    }
}

void SegmentFinder::finish()
{
    decoder_.finish(*this);
}

void SegmentFinder::character(char32_t c)
{
    if (mustCutBefore(c))
        startSegment(false);
    take(1, utf8_ ? utf8Bytes(c) : utf16Bytes(c));
    if (c == u'\n')
        startSegment(true);
}

// From UTF-8 only, where '\n' always comes in an ASCII run.
void SegmentFinder::asciiRun(const char *bytes, qsizetype count)
{
    takeAscii(bytes, bytes + count);
}

template <class ForEachLineEnd>
const char *SegmentFinder::takeAsciiLines(const char *begin, ForEachLineEnd &&forEachLineEnd)
{
    static_assert(maxSegmentChars < 1 << 14, "a line's length must suit appendAsciiLines");
    constexpr int batchCapacity = 512;
    quint16 batch[batchCapacity];
    unsigned batched = 0;
    const char *batchStart = begin;
    const char *lineStart = begin;
    const auto takeBatch = [&] {
        if (batched > 0)
            takeLines(batch, int(batched), lineStart - batchStart);
        batched = 0;
    };
    const char *const asciiEnd = forEachLineEnd([&](const char *newline) {
        const qint64 line = newline + 1 - lineStart;
        if (line <= maxSegmentChars && (batched > 0 || segmentChars() == 0)) {
            if (batched == 0)
                batchStart = lineStart;
            batch[batched++] = quint16(line);
            lineStart = newline + 1;
            if (batched == batchCapacity)
                takeBatch();
            return;
        }
        takeBatch();
        takeLine(lineStart, newline);
        lineStart = newline + 1;
    });
    takeBatch();
    takeLinePiece(lineStart, asciiEnd);
    return asciiEnd;
}

const char *SegmentFinder::takeAscii(const char *begin, const char *end)
{
    return takeAsciiLines(begin, [begin, end](auto &&use) { return forEachInAscii(begin, end, '\n', use); });
}

void SegmentFinder::feedAscii(QByteArrayView bytes, std::span<const quint16> lineEnds)
{
    if (!utf8_ || !decoder_.utf8().idle()) {
        feed(bytes);
        return;
    }
    const char *const begin = bytes.data();
    takeAsciiLines(begin, [&](auto &&use) {
        for (const quint16 lineEnd : lineEnds)
            use(begin + lineEnd);
        return begin + bytes.size();
    });
}

void SegmentFinder::takeLines(const quint16 *lengths, int count, qint64 bytes)
{
    index_->appendAsciiLines(lengths, count);
    take(bytes, bytes);
    segmentStart_ = characters_;
}

// The ASCII line up to `newline` that goes on in the current segment, or is
// too long for one.
void SegmentFinder::takeLine(const char *lineStart, const char *newline)
{
    const qint64 line = newline + 1 - lineStart;
    if (segmentChars() + line <= maxSegmentChars) {
        take(line, line);
    } else {
        takeLinePiece(lineStart, newline);
        take(1, 1);
    }
    startSegment(true);
}

bool SegmentFinder::mustCutBefore(char32_t c) const
{
    const qint64 held = segmentChars();
    return held >= maxSegmentChars && c != u'\n' && !(c == u'\r' && held == maxSegmentChars);
}

// ASCII characters with no '\n' among them: whole runs while the segment
// has room, one by one where it is full.
void SegmentFinder::takeLinePiece(const char *p, const char *end)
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
            startSegment(false);
        take(1, 1);
        ++p;
    }
}
