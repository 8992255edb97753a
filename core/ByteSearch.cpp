/*
 * Finds the first place in the haystack where the needle starts, or null if there is none. It
 * tests a whole block of start places at once against the needle's first and last bytes, and only
 * places that match both go on to a memcmp of the bytes between. The places left at the end, fewer
 * than a block, are handed to memmem. An empty needle matches at the start, and a one-byte needle
 * goes straight to memchr.
 */
#include "core/ByteSearch.h"

#include "core/AsciiBlocks.h"

#include <cstring>

const char *findBytes(const char *haystack, std::size_t size, const char *needle, std::size_t needleSize)
{
    if (needleSize == 0)
        return haystack;
    if (needleSize > size)
        return nullptr;
    if (needleSize == 1)
        return static_cast<const char *>(std::memchr(haystack, static_cast<unsigned char>(*needle), size));
    const std::size_t last = needleSize - 1;
    const Block first = Block{} + static_cast<unsigned char>(needle[0]);
    const Block final = Block{} + static_cast<unsigned char>(needle[last]);
    std::size_t at = 0;
    // A block of places whose last bytes lie within the haystack.
    for (; at + blockSize + last <= size; at += blockSize) {
        // For the needle "abc", a place is a candidate only where the haystack has 'a' there and
        // 'c' two bytes further on; memcmp then checks the one byte between. Places are tried in
        // order, so the first match is the one returned.
        const auto candidates = (loadBlock(haystack + at) == first) & (loadBlock(haystack + at + last) == final);
        if (!anySet(candidates))
            continue;
        for (std::size_t place = 0; place < blockSize; ++place) {
            if (candidates[place] && std::memcmp(haystack + at + place + 1, needle + 1, last - 1) == 0)
                return haystack + at + place;
        }
    }
    // The places left, fewer than a block.
    return static_cast<const char *>(::memmem(haystack + at, size - at, needle, needleSize));
}
