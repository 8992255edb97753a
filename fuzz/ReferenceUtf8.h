#pragma once

#include "core/text/EscapedBytes.h"

#include <cstddef>
#include <vector>

// UTF-8 decoded the plainest way, byte by byte, to check the program's
// decoders against: a valid sequence (shortest form, no surrogate, at most
// U+10FFFF) is one character; every other byte is one character, its
// escape. `starts` receives where each character begins.
inline std::vector<char32_t> referenceUtf8(const unsigned char *bytes, std::size_t size,
                                           std::vector<std::size_t> *starts = nullptr)
{
    std::vector<char32_t> characters;
    std::size_t at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        bool valid = length > 0 && at + std::size_t(length) <= size;
        for (int i = 1; valid && i < length; ++i) {
            const unsigned char next = bytes[at + std::size_t(i)];
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= smallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (starts)
            starts->push_back(at);
        if (valid) {
            characters.push_back(code);
            at += std::size_t(length);
        } else {
            characters.push_back(escapedByte(lead));
            ++at;
        }
    }
    return characters;
}
