#pragma once

#include <QStringView>

// Bytes that are not text. Where UTF-8 is decoded (file contents, file
// names), each byte that is not part of a valid sequence becomes one
// character, the lone surrogate U+DC80 + (byte - 0x80). No valid text
// decodes to such a code, so it never equals a character a person typed,
// and it turns back into the exact byte. Bytes below 0x80 are always
// valid, so the escapes are U+DC80 to U+DCFF.

constexpr char32_t escapedByte(unsigned char byte)
{
    return 0xDC00 + byte;
}

// The byte an escaped character stands for.
constexpr unsigned char byteOfEscape(char16_t escape)
{
    return static_cast<unsigned char>(escape - 0xDC00);
}

// Whether the unit at `index` of `text` is an escaped byte: a lone low
// surrogate in U+DC80..U+DCFF, not the second half of a surrogate pair.
inline bool isEscapedByteAt(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    return unit >= 0xDC80 && unit <= 0xDCFF && (index == 0 || !text[index - 1].isHighSurrogate());
}

// How many bytes of UTF-8 the decoder read for `c`: one for an escaped byte.
constexpr int decodedUtf8Length(char32_t c)
{
    if (c < 0x80 || (c >= 0xDC80 && c <= 0xDCFF))
        return 1;
    return c < 0x800 ? 2 : (c < 0x10000 ? 3 : 4);
}
