#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <vector>

// How the program reads a file's bytes as text.
//
// A file that starts with a byte order mark is decoded by it: EF BB BF is
// UTF-8, FF FE is UTF-16 little endian, FE FF is UTF-16 big endian; the mark
// itself is not part of the text. Any other file is UTF-8.
//
// Nothing is ever lost or merged, so every position in the text stands for
// a definite place in the file, and positions count characters (code
// points):
//   - in UTF-8, each byte that is not part of a valid sequence (shortest
//     form, no surrogate, at most U+10FFFF) is one character, the lone
//     surrogate U+DC80 + (byte - 0x80). No valid text decodes to it, so it
//     never equals a character a person typed;
//   - in UTF-16, a lone surrogate unit is one character, and an odd byte at
//     the end is one character, U+FFFD.

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

struct EncodingMark {
    TextEncoding encoding = TextEncoding::Utf8;
    qsizetype length = 0; // bytes of the mark, which are not text
};

// `head`: the first three bytes of the file, or the whole file if shorter.
EncodingMark detectEncodingMark(QByteArrayView head);

// The character standing for a UTF-8 byte (0x80 or more) that is not text.
constexpr char32_t escapedByte(unsigned char byte)
{
    return 0xDC80 + (byte - 0x80);
}

constexpr char32_t OddByteCharacter = 0xFFFD;

// Unicode's simple lower-case mapping, one character to one character, so
// lower-casing never changes the number of characters. Lone surrogates
// stay as they are.
char32_t simpleLower(char32_t c);
QString simpleLower(QStringView text);

// simpleLower by table lookup in the Basic Multilingual Plane, for
// lower-casing much text; building one takes under a millisecond.
class SimpleLowerTable {
public:
    SimpleLowerTable();

    char32_t operator()(char32_t c) const { return c < table_.size() ? table_[c] : simpleLower(c); }

private:
    std::vector<char16_t> table_;
};

// Calls `use(char32_t)` for each character of `text`; a lone surrogate is
// one character.
template <class Use>
void forEachCharacter(QStringView text, Use &&use)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            use(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            use(char32_t(unit));
        }
    }
}

// The whole text of a small file. Escaped bytes and lone surrogates are
// kept as single lone UTF-16 units.
QString decodeText(QByteArrayView bytes);

// The first byte in [begin, end) that is not ASCII, or end.
inline const char *skipAscii(const char *begin, const char *end)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    while (end - begin >= 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, sizeof word);
        if (word & HighBits)
            break;
        begin += 8;
    }
    while (begin != end && static_cast<unsigned char>(*begin) < 0x80)
        ++begin;
    return begin;
}

// The decoders below take a file's bytes chunk by chunk, in any pieces: a
// sequence split between two chunks is put together. Call finish() after
// the last chunk. They hand the text to a sink, an object with
//   void character(char32_t c);                        // one character
//   void asciiRun(const char *bytes, qsizetype count); // ASCII characters, as their bytes
// (asciiRun comes only from UTF-8, so plain text can be handled a run at a
// time). A decoder is ready for a new text after finish().

class Utf8Decoder {
public:
    template <class Sink>
    void feed(QByteArrayView bytes, Sink &sink);
    template <class Sink>
    void finish(Sink &sink);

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
    static int completeSequence(const char *p, const char *end, char32_t &code);

    template <class Sink>
    void start(unsigned char byte, Sink &sink);
    void take(unsigned char continuation);
    template <class Sink>
    void escapeUnfinished(Sink &sink);

    int missing_ = 0;          // continuation bytes the current sequence still needs
    char32_t code_ = 0;        // bits of the current sequence so far
    unsigned char low_ = 0;    // range allowed for the next continuation byte
    unsigned char high_ = 0;
    unsigned char taken_[3] = {}; // bytes of the current sequence so far
    int takenCount_ = 0;
};

class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian);

    template <class Sink>
    void feed(QByteArrayView bytes, Sink &sink);
    template <class Sink>
    void finish(Sink &sink);

private:
    template <class Sink>
    void take(char16_t unit, Sink &sink);

    bool bigEndian_;
    bool haveByte_ = false; // the first byte of a unit is waiting in byte_
    unsigned char byte_ = 0;
    char16_t highSurrogate_ = 0; // waiting for its low half; 0 when none
};

// Decodes the text after the byte order mark (see detectEncodingMark).
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);

    TextEncoding encoding() const { return encoding_; }

    template <class Sink>
    void feed(QByteArrayView bytes, Sink &sink)
    {
        if (encoding_ == TextEncoding::Utf8)
            utf8_.feed(bytes, sink);
        else
            utf16_.feed(bytes, sink);
    }

    template <class Sink>
    void finish(Sink &sink)
    {
        if (encoding_ == TextEncoding::Utf8)
            utf8_.finish(sink);
        else
            utf16_.finish(sink);
    }

private:
    TextEncoding encoding_;
    Utf8Decoder utf8_;
    Utf16Decoder utf16_;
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

// The length of the valid sequence at `p` if it lies whole before `end`,
// else 0. This is the quick way through text between chunk ends; the
// byte-by-byte state is for the rest.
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

inline Utf16Decoder::Utf16Decoder(bool bigEndian)
    : bigEndian_(bigEndian)
{
}

template <class Sink>
void Utf16Decoder::feed(QByteArrayView bytes, Sink &sink)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!haveByte_) {
            byte_ = byte;
            haveByte_ = true;
            continue;
        }
        haveByte_ = false;
        take(bigEndian_ ? char16_t(byte_ << 8 | byte) : char16_t(byte << 8 | byte_), sink);
    }
}

template <class Sink>
void Utf16Decoder::finish(Sink &sink)
{
    if (highSurrogate_ != 0)
        sink.character(highSurrogate_);
    if (haveByte_)
        sink.character(OddByteCharacter);
    highSurrogate_ = 0;
    haveByte_ = false;
}

template <class Sink>
void Utf16Decoder::take(char16_t unit, Sink &sink)
{
    if (highSurrogate_ != 0) {
        const char16_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (QChar::isLowSurrogate(unit)) {
            sink.character(QChar::surrogateToUcs4(high, unit));
            return;
        }
        sink.character(high);
    }
    if (QChar::isHighSurrogate(unit))
        highSurrogate_ = unit;
    else
        sink.character(unit);
}

inline TextDecoder::TextDecoder(TextEncoding encoding)
    : encoding_(encoding)
    , utf16_(encoding == TextEncoding::Utf16BigEndian)
{
}
