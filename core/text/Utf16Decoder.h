#pragma once

#include <QByteArrayView>
#include <QChar>

// Decodes UTF-16 chunk by chunk (see ChunkDecoder.h for the sink it feeds).
// A lone surrogate unit is one character, and an odd byte at the end is
// one character, oddByteCharacter.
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

constexpr char32_t oddByteCharacter = 0xFFFD;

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
        sink.character(oddByteCharacter);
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
