#pragma once

#include "core/search/RarePairSearch.h"

#include <cstddef>
#include <cstring>

// The search of RarePairSearch.h for a vector of any width, built once for
// sixteen-byte vectors and, on processors that have them, once for 32-byte
// vectors.

// Each file that includes this has its own copy of what follows, as it is
// built for different processors: the linker must not take the copy built
// with AVX2 for the other, as it might with an inline function's, and so
// none is inline or shared, not even the ASCII letters' lower case.
namespace {
namespace RarePairSearch {

char lowerAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameBytes(const char *text, const RarePairNeedle &needle)
{
    if (!needle.ignoringCase)
        return std::memcmp(text, needle.bytes, needle.size) == 0;
    for (std::size_t i = 0; i < needle.size; ++i) {
        if (lowerAsciiLetter(text[i]) != needle.bytes[i])
            return false;
    }
    return true;
}

bool allAsciiBytes(const char *bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) > 127)
            return false;
    }
    return true;
}

template <class Vector>
Vector loadVector(const char *bytes)
{
    Vector vector;
    std::memcpy(&vector, bytes, sizeof vector);
    return vector;
}

// The places of a block where the needle's byte at `offset` is, in either
// case when `IgnoringCase`.
template <class Vector, bool IgnoringCase>
struct ByteFilter {
    Vector byte;
    Vector otherCase;

    ByteFilter(const RarePairNeedle &needle, std::size_t at)
        : byte(Vector{} + static_cast<unsigned char>(needle.bytes[at]))
        , otherCase(byte)
    {
        const char c = needle.bytes[at];
        if (c >= 'a' && c <= 'z')
            otherCase = Vector{} + static_cast<unsigned char>(c - 'a' + 'A');
    }

    Vector places(const char *block) const
    {
        const Vector bytes = loadVector<Vector>(block);
        if constexpr (IgnoringCase)
            return Vector((bytes == byte) | (bytes == otherCase));
        return Vector(bytes == byte);
    }
};

// Where the needle first is in `haystack`, or null. `bitsOf(Vector)` gives
// one bit a byte of a comparison's result, the first byte the lowest bit.
// With `NotingAscii`, where the needle is not found, `*allAscii` is set to
// whether every byte of the haystack is ASCII: the blocks pass through the
// registers anyway, so that a caller that must count the characters before
// a later match spares itself a pass over them.
template <class Vector, bool IgnoringCase, bool NotingAscii, class BitsOf>
const char *find(const char *haystack, std::size_t size, const RarePairNeedle &needle, bool *allAscii, BitsOf bitsOf)
{
    constexpr std::size_t width = sizeof(Vector);
    const ByteFilter<Vector, IgnoringCase> first(needle, needle.firstAt);
    const ByteFilter<Vector, IgnoringCase> then(needle, needle.thenAt);
    const char *const firstBytes = haystack + needle.firstAt;
    const char *const thenBytes = haystack + needle.thenAt;
    const auto candidatesAt = [&](std::size_t at) {
        return bitsOf(Vector(first.places(firstBytes + at) & then.places(thenBytes + at)));
    };
    const auto confirmed = [&](std::size_t at, auto candidates) -> const char * {
        for (; candidates != 0; candidates &= candidates - 1) {
            const char *place = haystack + at + __builtin_ctzll(candidates);
            if (sameBytes(place, needle))
                return place;
        }
        return nullptr;
    };
    Vector bytesSeen{}; // the bytes of the blocks searched, ORed
    const auto notFound = [&](std::size_t blocksEnd) -> const char * {
        if constexpr (NotingAscii)
            *allAscii = bitsOf(Vector(bytesSeen > 127)) == 0 && allAsciiBytes(haystack + blocksEnd, size - blocksEnd);
        return nullptr;
    };
    // A block of places whose needles all lie within the haystack.
    const std::size_t span = width + needle.size - 1;
    std::size_t at = 0;
    while (at + span <= size) {
        // The blocks without a candidate, in a loop without a call, which
        // keeps its vectors in registers.
        decltype(candidatesAt(at)) candidates = 0;
        for (; at + span <= size && candidates == 0; at += width) {
            if constexpr (NotingAscii)
                bytesSeen |= loadVector<Vector>(haystack + at);
            candidates = candidatesAt(at);
        }
        if (candidates != 0) {
            if (const char *place = confirmed(at - width, candidates))
                return place;
        }
    }
    if (size >= span) {
        // The places left, in one last block that ends with the haystack's
        // last place; those it shares with the block before fail again.
        const char *place = at + needle.size > size ? nullptr : confirmed(size - span, candidatesAt(size - span));
        return place ? place : notFound(at);
    }
    for (std::size_t place = 0; place + needle.size <= size; ++place) {
        if (sameBytes(haystack + place, needle))
            return haystack + place;
    }
    return notFound(0);
}

// The search by the needle's way of comparing, noting whether the haystack
// is all ASCII where `allAscii` is not null.
template <class Vector, class BitsOf>
const char *find(const char *haystack, std::size_t size, const RarePairNeedle &needle, bool *allAscii, BitsOf bitsOf)
{
    if (allAscii) {
        if (needle.ignoringCase)
            return find<Vector, true, true>(haystack, size, needle, allAscii, bitsOf);
        return find<Vector, false, true>(haystack, size, needle, allAscii, bitsOf);
    }
    if (needle.ignoringCase)
        return find<Vector, true, false>(haystack, size, needle, allAscii, bitsOf);
    return find<Vector, false, false>(haystack, size, needle, allAscii, bitsOf);
}

} // namespace RarePairSearch
} // namespace

// The search with 32-byte vectors, in the file built for processors with
// AVX2 (RarePairSearchAvx2.cpp); call it only where the processor has it.
const char *findByRarePairAvx2(const char *haystack, std::size_t size, const RarePairNeedle &needle, bool *allAscii);
