#pragma once

#include <QtGlobal>

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Sixteen bytes in one vector register (SSE2, NEON), through GCC's portable
// vector extension, for the byte-wise work on text that must be quick:
// lower-casing ASCII letters and looking for the bytes of a few characters.

constexpr qsizetype blockSize = 16;
using Block = unsigned char __attribute__((vector_size(blockSize)));

inline Block loadBlock(const char *bytes)
{
    Block block;
    std::memcpy(&block, bytes, blockSize);
    return block;
}

inline void storeBlock(Block block, char *out)
{
    std::memcpy(out, &block, blockSize);
}

// Whether any byte of a comparison's result is set.
template <class Mask>
bool anySet(Mask mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, blockSize);
    return (halves[0] | halves[1]) != 0;
}

// One bit a byte of a comparison's result, the first byte the lowest bit.
template <class Mask>
unsigned bitsOf(Mask mask)
{
#ifdef __SSE2__
    return unsigned(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
    unsigned bits = 0;
    for (int i = 0; i < blockSize; ++i)
        bits |= unsigned(mask[i] != 0) << i;
    return bits;
#endif
}

// The ASCII bytes at the start of [begin, end), sixteen at a time: calls
// `use(const char *)` with the place of each `byte` among them, in order,
// and returns where they end.
// Four blocks at a time while they are all ASCII, which is the common case
// and takes a quarter of the tests; then a block at a time up to the first
// byte that is not.
template <class Use>
const char *forEachInAscii(const char *begin, const char *end, char byte, Use &&use)
{
    const char *p = begin;
    const auto wanted = static_cast<unsigned char>(byte);
    for (; end - p >= 4 * blockSize; p += 4 * blockSize) {
        const Block b0 = loadBlock(p);
        const Block b1 = loadBlock(p + blockSize);
        const Block b2 = loadBlock(p + 2 * blockSize);
        const Block b3 = loadBlock(p + 3 * blockSize);
        if (bitsOf((b0 | b1 | b2 | b3) >= 0x80) != 0)
            break;
        std::uint64_t found = std::uint64_t(bitsOf(b0 == wanted)) | std::uint64_t(bitsOf(b1 == wanted)) << 16
                              | std::uint64_t(bitsOf(b2 == wanted)) << 32 | std::uint64_t(bitsOf(b3 == wanted)) << 48;
        for (; found != 0; found &= found - 1)
            use(p + qsizetype(__builtin_ctzll(found)));
    }
    for (; end - p >= blockSize; p += blockSize) {
        const Block block = loadBlock(p);
        unsigned found = bitsOf(block == wanted);
        const unsigned high = bitsOf(block >= 0x80);
        if (high != 0)
            found &= (high & -high) - 1;
        for (; found != 0; found &= found - 1)
            use(p + __builtin_ctz(found));
        if (high != 0)
            return p + __builtin_ctz(high);
    }
    for (; p != end && static_cast<unsigned char>(*p) < 0x80; ++p) {
        if (*p == byte)
            use(p);
    }
    return p;
}

// Lower-cases the ASCII letters of a block, leaving the other bytes.
inline Block lowerAsciiLetters(Block bytes)
{
    const auto upper = (bytes >= 'A') & (bytes <= 'Z');
    return bytes | (Block(upper) & 0x20);
}

inline char lowerAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Copies `count` bytes to `out` with the ASCII letters lower-cased.
inline void lowerAscii(const char *in, qsizetype count, char *out)
{
    for (; count >= blockSize; count -= blockSize, in += blockSize, out += blockSize)
        storeBlock(lowerAsciiLetters(loadBlock(in)), out);
    for (; count > 0; --count)
        *out++ = lowerAsciiLetter(*in++);
}
