#include "core/document/SegmentFinder.h"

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

void SegmentFinder::feed(QByteArrayView bytes)
{
    decoder_.feed(bytes, *this);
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
    const char *const end = bytes + count;
    while (bytes != end) {
        const auto *newline = static_cast<const char *>(std::memchr(bytes, '\n', end - bytes));
        takeLinePiece(bytes, newline ? newline : end);
        if (!newline)
            return;
        take(1, 1);
        startSegment(true);
        bytes = newline + 1;
    }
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

void SegmentFinder::startSegment(bool afterLineEnd)
{
    index_->append({byteOffset_, characters_}, afterLineEnd);
    segmentStart_ = characters_;
}
