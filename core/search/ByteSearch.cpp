#include "core/search/ByteSearch.h"

#include "core/text/AsciiBlocks.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// How often a byte comes in text, roughly, the rarest lowest: the filter
// below tries places by the needle's two rarest bytes, so that few places
// pass it.
int commonness(unsigned char byte, bool ignoringCase)
{
    static constexpr std::string_view mostCommon = " etaoinsrhldcu";
    if (ignoringCase)
        byte = static_cast<unsigned char>(lowerAsciiLetter(char(byte)));
    if (mostCommon.find(char(byte)) != std::string_view::npos)
        return 10;
    if (byte >= 'a' && byte <= 'z')
        return 8;
    if (byte == '\n' || byte == ',' || byte == '.')
        return 7;
    if ((byte >= 'A' && byte <= 'Z') || byte >= 0x80)
        return 6;
    if (byte >= '0' && byte <= '9')
        return 5;
    return 3;
}

// Sixteen places at once: those where the needle's byte at `offset` is
// there, in either case when ignoring case.
struct ByteFilter {
    std::size_t offset;
    Block byte;
    Block otherCase;

    ByteFilter(const char *needle, std::size_t at, bool ignoringCase)
        : offset(at)
        , byte(Block{} + static_cast<unsigned char>(needle[at]))
        , otherCase(byte)
    {
        const char c = needle[at];
        if (ignoringCase && c >= 'a' && c <= 'z')
            otherCase = Block{} + static_cast<unsigned char>(c - 'a' + 'A');
    }

    auto places(const char *block) const
    {
        const Block bytes = loadBlock(block + offset);
        return (bytes == byte) | (bytes == otherCase);
    }
};

bool sameBytes(const char *text, const char *needle, std::size_t size, bool ignoringCase)
{
    if (!ignoringCase)
        return std::memcmp(text, needle, size) == 0;
    return std::equal(text, text + size, needle, [](char t, char n) { return lowerAsciiLetter(t) == n; });
}

// The places of the needle's two rarest bytes, the earlier first.
std::pair<std::size_t, std::size_t> rarestPair(const char *needle, std::size_t needleSize, bool ignoringCase)
{
    const auto commonnessAt = [&](std::size_t i) {
        return commonness(static_cast<unsigned char>(needle[i]), ignoringCase);
    };
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < needleSize; ++i) {
        if (commonnessAt(i) < commonnessAt(rarest))
            rarest = i;
    }
    std::size_t second = rarest == 0 ? 1 : 0;
    for (std::size_t i = 0; i < needleSize; ++i) {
        if (i != rarest && commonnessAt(i) < commonnessAt(second))
            second = i;
    }
    return std::minmax(rarest, second);
}

// Places sixteen at a time by the needle's two rarest bytes, comparing in
// full only where both are there, then the places left one by one. The
// needle has at least two bytes.
const char *findInBlocks(const char *haystack, std::size_t size, const char *needle, std::size_t needleSize,
                         bool ignoringCase)
{
    if (needleSize > size)
        return nullptr;
    const auto [firstAt, thenAt] = rarestPair(needle, needleSize, ignoringCase);
    const ByteFilter first(needle, firstAt, ignoringCase);
    const ByteFilter then(needle, thenAt, ignoringCase);
    std::size_t at = 0;
    // A block of places whose needles lie within the haystack.
    for (; at + blockSize + needleSize - 1 <= size; at += blockSize) {
        const auto candidates = first.places(haystack + at) & then.places(haystack + at);
        if (!anySet(candidates))
            continue;
        for (std::size_t place = 0; place < blockSize; ++place) {
            if (candidates[place] && sameBytes(haystack + at + place, needle, needleSize, ignoringCase))
                return haystack + at + place;
        }
    }
    for (; at + needleSize <= size; ++at) {
        if (sameBytes(haystack + at, needle, needleSize, ignoringCase))
            return haystack + at;
    }
    return nullptr;
}

} // namespace

const char *findBytes(const char *haystack, std::size_t size, const char *needle, std::size_t needleSize)
{
    if (needleSize == 0)
        return haystack;
    if (needleSize == 1)
        return static_cast<const char *>(std::memchr(haystack, static_cast<unsigned char>(*needle), size));
    return findInBlocks(haystack, size, needle, needleSize, false);
}

const char *findBytesIgnoringAsciiCase(const char *haystack, std::size_t size, const char *lowerNeedle,
                                       std::size_t needleSize)
{
    if (needleSize == 0)
        return haystack;
    if (needleSize == 1) {
        const char *const end = haystack + size;
        const char *const found =
            std::find_if(haystack, end, [lowerNeedle](char c) { return lowerAsciiLetter(c) == *lowerNeedle; });
        return found == end ? nullptr : found;
    }
    return findInBlocks(haystack, size, lowerNeedle, needleSize, true);
}
