#pragma once

#include "core/text/EscapedBytes.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>

// The first byte in [begin, end) that is not ASCII, or end.
inline const char *skipAscii(const char *begin, const char *end)
{
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    while (end - begin >= 32) {
        std::uint64_t words[4];
        std::memcpy(words, begin, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) & highBits)
            break;
        begin += 32;
    }
    while (end - begin >= 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, sizeof word);
        if (word & highBits)
            break;
        begin += 8;
    }
    while (begin != end && static_cast<unsigned char>(*begin) < 0x80)
        ++begin;
    return begin;
}

// Decodes UTF-8 chunk by chunk (see ChunkDecoder.h for the sink it feeds).
// Each byte that is not part of a valid sequence (shortest form, no
// surrogate, at most U+10FFFF) is one character, its escape (see
// EscapedBytes.h).
class Utf8Decoder {
public:
    template <class Sink>
    void feed(QByteArrayView bytes, Sink &sink);
    template <class Sink>
    void finish(Sink &sink);
    // No sequence is waiting for more bytes.
    bool idle() const { return missing_ == 0; }
    // The length of the valid sequence at `p` if it lies whole before `end`,
    // else 0, with its character in `code`.
    static int completeSequence(const char *p, const char *end, char32_t &code);

private:
    // What a lead byte promises; `continuations` is 0 for a byte that
    // cannot start a sequence.
    struct Lead {
        int continuations;
        char32_t bits;
        unsigned char low; // range allowed for the first continuation byte
        unsigned char high;
    };
    static Lead lead(unsigned char byte);

    template <class Sink>
    void start(unsigned char byte, Sink &sink);
    void take(unsigned char continuation);
    template <class Sink>
    void escapeUnfinished(Sink &sink);

    int missing_ = 0;       // continuation bytes the current sequence still needs
    char32_t code_ = 0;     // bits of the current sequence so far
    unsigned char low_ = 0; // range allowed for the next continuation byte
    unsigned char high_ = 0;
    unsigned char taken_[3] = {}; // bytes of the current sequence so far
    int takenCount_ = 0;
};

template <class Sink>
void Utf8Decoder::feed(QByteArrayView bytes, Sink &sink)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p != end) {
        if (missing_ == 0) {
            const char *asciiEnd = skipAscii(p, end);
            if (asciiEnd != p) {
                sink.asciiRun(p, asciiEnd - p);
                p = asciiEnd;
                if (p == end)
                    break;
            }
            char32_t code;
            if (const int length = completeSequence(p, end, code)) {
                sink.character(code);
                p += length;
            } else {
                start(static_cast<unsigned char>(*p++), sink);
            }
            continue;
        }
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < low_ || byte > high_) {
            // The sequence is broken; this byte is read again as a new start.
            escapeUnfinished(sink);
            continue;
        }
        ++p;
        take(byte);
        if (missing_ == 0)
            sink.character(code_);
    }
}

template <class Sink>
void Utf8Decoder::finish(Sink &sink)
{
    escapeUnfinished(sink);
}

// The ranges are those of the Unicode table of well-formed UTF-8, which
// rules out overlong forms, surrogates and codes above U+10FFFF.
inline Utf8Decoder::Lead Utf8Decoder::lead(unsigned char byte)
{
    using Byte = unsigned char;
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, char32_t(byte & 0x1F), 0x80, 0xBF};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {2, char32_t(byte & 0x0F), Byte(byte == 0xE0 ? 0xA0 : 0x80), Byte(byte == 0xED ? 0x9F : 0xBF)};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {3, char32_t(byte & 0x07), Byte(byte == 0xF0 ? 0x90 : 0x80), Byte(byte == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0, 0};
}

// The quick way through text between chunk ends; the byte-by-byte state is
// for the rest.
inline int Utf8Decoder::completeSequence(const char *p, const char *end, char32_t &code)
{
    const auto byte0 = static_cast<unsigned char>(p[0]);
    if (byte0 >= 0xC2 && byte0 <= 0xDF) { // the commonest case, made quick
        if (end - p < 2 || (static_cast<unsigned char>(p[1]) & 0xC0) != 0x80)
            return 0;
        code = char32_t(byte0 & 0x1F) << 6 | (static_cast<unsigned char>(p[1]) & 0x3F);
        return 2;
    }
    const Lead first = lead(static_cast<unsigned char>(*p));
    if (first.continuations == 0 || end - p <= first.continuations)
        return 0;
    unsigned char low = first.low;
    unsigned char high = first.high;
    code = first.bits;
    for (int i = 1; i <= first.continuations; ++i) {
        const auto byte = static_cast<unsigned char>(p[i]);
        if (byte < low || byte > high)
            return 0;
        code = (code << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return first.continuations + 1;
}

template <class Sink>
void Utf8Decoder::start(unsigned char byte, Sink &sink)
{
    const Lead first = lead(byte);
    if (first.continuations == 0) {
        sink.character(escapedByte(byte));
        return;
    }
    missing_ = first.continuations;
    code_ = first.bits;
    low_ = first.low;
    high_ = first.high;
    taken_[0] = byte;
    takenCount_ = 1;
}

inline void Utf8Decoder::take(unsigned char continuation)
{
    code_ = (code_ << 6) | (continuation & 0x3F);
    low_ = 0x80;
    high_ = 0xBF;
    if (--missing_ > 0)
        taken_[takenCount_++] = continuation;
}

// Each byte of a sequence that cannot be finished is one escaped character;
// none of them (a lead byte followed by continuation bytes) could start a
// valid sequence of its own.
template <class Sink>
void Utf8Decoder::escapeUnfinished(Sink &sink)
{
    if (missing_ == 0)
        return;
    for (int i = 0; i < takenCount_; ++i)
        sink.character(escapedByte(taken_[i]));
    missing_ = 0;
    takenCount_ = 0;
}
