#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Characters are counted as code points throughout the program: a
// surrogate pair in UTF-16 text is one character, and so is a lone
// surrogate (an escaped byte, see EscapedBytes.h, or half a broken pair).

struct CodePoint {
    char32_t code;
    qsizetype units; // UTF-16 units it takes: 2 for a surrogate pair, else 1
};

// The character that starts at `index` of `text`.
inline CodePoint codePointAt(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    if (QChar::isHighSurrogate(unit) && index + 1 < text.size()) {
        const char16_t next = text[index + 1].unicode();
        if (QChar::isLowSurrogate(next))
            return {QChar::surrogateToUcs4(unit, next), 2};
    }
    return {unit, 1};
}

// Calls `use(char32_t)` for each character of `text`.
template <class Use>
void forEachCharacter(QStringView text, Use &&use)
{
    for (qsizetype i = 0; i < text.size();) {
        const CodePoint c = codePointAt(text, i);
        use(c.code);
        i += c.units;
    }
}

// Appends `c` as one UTF-16 unit, or as a surrogate pair beyond the Basic
// Multilingual Plane.
inline void appendCodePoint(QString &text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
}

// Writes `c` in UTF-8 and returns the end of what it wrote (1 to 4 bytes).
// Surrogate codes, which UTF-8 leaves out, get the three-byte form their
// value would have, so that escaped bytes and lone surrogates can be
// searched for like any other character.
inline char *writeUtf8(char32_t c, char *out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | c >> 6);
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | c >> 12);
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | c >> 18);
        *out++ = char(0x80 | (c >> 12 & 0x3F));
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}
