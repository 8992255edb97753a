#include "core/search/ByteSearch.h"

#include "core/search/RarePairBlocks.h"
#include "core/text/AsciiBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// How often a byte comes in text, roughly, the rarest lowest: the filter
// tries places by the needle's two rarest bytes, so that few places pass it.
constexpr unsigned char commonness(unsigned char byte)
{
    constexpr std::string_view mostCommon = " etaoinsrhldcu";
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

// Looked up rather than worked out: most files are small, and the needle's
// rarest bytes are chosen again at every search.
constexpr auto commonnessTable = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = commonness(static_cast<unsigned char>(byte));
    return table;
}();

} // namespace

RarePairNeedle rarePairNeedle(const char *needle, std::size_t needleSize, bool ignoringCase)
{
    // A needle searched ignoring case has no capital, so the commonness of
    // its letters stands for either case.
    const auto commonnessAt = [&](std::size_t i) { return commonnessTable[static_cast<unsigned char>(needle[i])]; };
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
    const auto [firstAt, thenAt] = std::minmax(rarest, second);
    return {needle, needleSize, ignoringCase, firstAt, thenAt};
}

const char *findByRarePair(const char *haystack, std::size_t size, const RarePairNeedle &needle, bool *allAscii)
{
    return RarePairSearch::find<Block>(haystack, size, needle, allAscii, [](auto mask) { return bitsOf(mask); });
}

#ifdef TARN_AVX2_SEARCH
RarePairFinder wideRarePairFinder()
{
    // Perhaps asked before the program's constructors have read the
    // processor's features: they are read here first.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? findByRarePairAvx2 : nullptr;
}
#else
RarePairFinder wideRarePairFinder()
{
    return nullptr;
}
#endif

namespace {

// The needle has at least two bytes.
const char *findInBlocks(const char *haystack, std::size_t size, const char *needle, std::size_t needleSize,
                         bool ignoringCase, bool *allAscii)
{
    static const RarePairFinder bestFinder = [] {
        const RarePairFinder wide = wideRarePairFinder();
        return wide ? wide : findByRarePair;
    }();
    if (needleSize > size) {
        if (allAscii)
            *allAscii = RarePairSearch::allAsciiBytes(haystack, size);
        return nullptr;
    }
    return bestFinder(haystack, size, rarePairNeedle(needle, needleSize, ignoringCase), allAscii);
}

} // namespace

const char *findBytes(const char *haystack, std::size_t size, const char *needle, std::size_t needleSize,
                      bool *allAscii)
{
    if (needleSize == 0)
        return haystack;
    if (needleSize == 1)
        return static_cast<const char *>(std::memchr(haystack, static_cast<unsigned char>(*needle), size));
    return findInBlocks(haystack, size, needle, needleSize, false, allAscii);
}

const char *findBytesIgnoringAsciiCase(const char *haystack, std::size_t size, const char *lowerNeedle,
                                       std::size_t needleSize, bool *allAscii)
{
    if (needleSize == 0)
        return haystack;
    if (needleSize == 1) {
        const char *const end = haystack + size;
        const char *const found =
            std::find_if(haystack, end, [lowerNeedle](char c) { return lowerAsciiLetter(c) == *lowerNeedle; });
        return found == end ? nullptr : found;
    }
    return findInBlocks(haystack, size, lowerNeedle, needleSize, true, allAscii);
}
