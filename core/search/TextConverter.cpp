/*
 * Turns chunks of file bytes into a searchable form. AsciiFolded goes straight through the
 * AsciiFolder. Any other form goes through the ChunkDecoder, whose characters and ASCII runs the
 * NormalisingSink writes as UTF-8, lower-cased when a table was given, counting characters as it
 * goes.
 */
#include "core/search/TextConverter.h"

#include "core/text/AsciiBlocks.h"
#include "core/text/CodePoints.h"
#include "core/text/SimpleLower.h"

#include <algorithm>

inline void TextConverter::NormalisingSink::character(char32_t c)
{
    out = writeUtf8(lower ? (*lower)(c) : c, out);
    ++characters;
}

inline void TextConverter::NormalisingSink::asciiRun(const char *bytes, qsizetype count)
{
    if (lower)
        lowerAscii(bytes, count, out);
    else
        std::memcpy(out, bytes, count);
    out += count;
    characters += count;
}

TextConverter::TextConverter(TextForm form, TextEncoding encoding, const SimpleLowerTable *lower)
    : form_(form)
    , decoder_(encoding)
{
    sink_.lower = lower;
}

char *TextConverter::convert(QByteArrayView bytes, char *out)
{
    if (form_ == TextForm::AsciiFolded)
        return folder_.feed(bytes, out);
    // The sink writes through `out`, so it is pointed at this chunk's buffer before each feed, and
    // its end is read back afterwards.
    sink_.out = out;
    decoder_.feed(bytes, sink_);
    return sink_.out;
}

char *TextConverter::finish(char *out)
{
    if (form_ == TextForm::AsciiFolded)
        return folder_.finish(out);
    sink_.out = out;
    decoder_.finish(sink_);
    return sink_.out;
}

qint64 TextConverter::charactersIn(QByteArrayView normalised)
{
    return std::count_if(normalised.begin(), normalised.end(),
                         [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
}
