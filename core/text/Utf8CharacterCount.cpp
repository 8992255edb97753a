#include "core/text/Utf8CharacterCount.h"

#include "core/text/AsciiBlocks.h"
#include "core/text/Utf8Decoder.h"

#include <algorithm>

namespace {

// The bytes beyond its first that the valid sequence at `p` takes, 0 where
// none starts, looking at no more than `available` bytes.
int extraBytesAt(const char *p, qsizetype available)
{
    char32_t code;
    return std::max(Utf8Decoder::completeSequence(p, p + available, code) - 1, 0);
}

// The same for sixteen places at once, whose sequences lie whole in the
// text: the ranges of Utf8Decoder::lead, a block at a time.
int extraBytesInBlock(const char *p)
{
    const Block b0 = loadBlock(p);
    if (bitsOf(b0 >= 0x80) == 0)
        return 0;
    const Block b1 = loadBlock(p + 1);
    const Block b2 = loadBlock(p + 2);
    const Block b3 = loadBlock(p + 3);
    const auto continues = [](Block b) { return (b & 0xC0) == 0x80; };
    const auto lowFirst =
        (Block(b0 == 0xE0) & 0xA0) | (Block(b0 == 0xF0) & 0x90) | (Block((b0 != 0xE0) & (b0 != 0xF0)) & 0x80);
    const auto highFirst =
        (Block(b0 == 0xED) & 0x9F) | (Block(b0 == 0xF4) & 0x8F) | (Block((b0 != 0xED) & (b0 != 0xF4)) & 0xBF);
    const auto firstFits = (b1 >= lowFirst) & (b1 <= highFirst);
    const auto two = (b0 >= 0xC2) & (b0 <= 0xDF) & continues(b1);
    const auto three = (b0 >= 0xE0) & (b0 <= 0xEF) & firstFits & continues(b2);
    const auto four = (b0 >= 0xF0) & (b0 <= 0xF4) & firstFits & continues(b2) & continues(b3);
    return __builtin_popcount(bitsOf(two)) + 2 * __builtin_popcount(bitsOf(three))
        + 3 * __builtin_popcount(bitsOf(four));
}

} // namespace

qint64 countUtf8Characters(const char *text, qsizetype size, qsizetype end)
{
    qint64 extraBytes = 0;
    qsizetype at = 0;
    for (; at + blockSize + utf8LongestLookAhead <= end && at + blockSize <= size; at += blockSize)
        extraBytes += extraBytesInBlock(text + at);
    for (; at < size; ++at)
        extraBytes += extraBytesAt(text + at, end - at);
    return size - extraBytes;
}
