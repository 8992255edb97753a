#pragma once

#include "core/text/TextDecoding.h"
#include "core/text/Utf16Decoder.h"
#include "core/text/Utf8Decoder.h"

// The decoders (this one, Utf8Decoder, Utf16Decoder) take a file's bytes
// chunk by chunk, in any pieces: a sequence split between two chunks is put
// together. Call finish() after the last chunk. They hand the text to a
// sink, an object with
//   void character(char32_t c);                        // one character
//   void asciiRun(const char *bytes, qsizetype count); // ASCII characters, as their bytes
// (asciiRun comes only from UTF-8, so plain text can be handled a run at a
// time). A decoder is ready for a new text after finish().

// Decodes the text after the byte order mark (see detectEncodingMark).
class ChunkDecoder {
public:
    explicit ChunkDecoder(TextEncoding encoding);

    TextEncoding encoding() const { return encoding_; }
    Utf8Decoder &utf8() { return utf8_; }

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

inline ChunkDecoder::ChunkDecoder(TextEncoding encoding)
    : encoding_(encoding)
    , utf16_(encoding == TextEncoding::Utf16BigEndian)
{
}
