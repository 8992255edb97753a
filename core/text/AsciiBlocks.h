#pragma once

#include <QtGlobal>

#include <cstdint>
#include <cstring>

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
