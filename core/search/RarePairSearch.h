#pragma once

#include <cstddef>

// The search behind findBytes: the places of a block of bytes are filtered
// at once by the needle's two rarest bytes, and only the places where both
// agree are compared in full.

struct RarePairNeedle {
    const char *bytes;
    std::size_t size;    // at least two
    bool ignoringCase;   // then `bytes` holds no ASCII capital
    std::size_t firstAt; // the rarest two bytes' places, the earlier first
    std::size_t thenAt;
};

// The needle's two rarest bytes, by how often bytes come in text.
RarePairNeedle rarePairNeedle(const char *needle, std::size_t needleSize, bool ignoringCase);

// Where the needle first is in `haystack`, or null: sixteen places at once.
// Where it is not found, `allAscii`, unless null, is set to whether every
// byte of the haystack is ASCII.
const char *findByRarePair(const char *haystack, std::size_t size, const RarePairNeedle &needle,
                           bool *allAscii = nullptr);

using RarePairFinder = const char *(*)(const char *haystack, std::size_t size, const RarePairNeedle &needle,
                                       bool *allAscii);

// The same 32 places at once, where the program was built for it and the
// processor has AVX2; null otherwise.
RarePairFinder wideRarePairFinder();
