#pragma once

#include <cstddef>

// Where `needle` first occurs in `haystack`, or null; an empty needle occurs
// at the start. Sixteen places, or 32 with AVX2, are tried at once by the
// needle's two rarest bytes (see RarePairSearch.h): on text, where places
// with both are rare, this runs several times faster than memmem(3).
// Where the needle is not found, `allAscii`, unless null, is set to whether
// every byte of the haystack is ASCII, learnt on the way; it stays as it
// was for needles of fewer than two bytes.
const char *findBytes(const char *haystack, std::size_t size, const char *needle, std::size_t needleSize,
                      bool *allAscii = nullptr);

// The same, with ASCII letters compared ignoring case; `lowerNeedle` holds
// no ASCII capital.
const char *findBytesIgnoringAsciiCase(const char *haystack, std::size_t size, const char *lowerNeedle,
                                       std::size_t needleSize, bool *allAscii = nullptr);
