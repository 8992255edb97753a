#pragma once

#include "core/text/AsciiFolder.h"
#include "core/text/ChunkDecoder.h"

class SimpleLowerTable;

// The bytes the content test looks for pieces in. In each form a piece's
// bytes occur exactly where the piece occurs in the text (as compared,
// lower-cased or not), always starting on a character.
enum class TextForm {
    Raw,         // the file's UTF-8 as it is: case-sensitive pieces without surrogates
    AsciiFolded, // UTF-8 through AsciiFolder: ignoring case, pieces of pure ASCII
    Normalised,  // every character decoded, lower-cased if asked, and written as UTF-8
};

// Turns file bytes into the AsciiFolded or Normalised form, chunk by chunk.
class TextConverter {
public:
    // The most bytes a converted form takes per byte read: the normalised
    // form of an escaped byte is three.
    static constexpr qsizetype maxGrowth = 3;
    // Room for bytes a decoder held back and lets out with the next chunk
    // or at the end: at most three escaped bytes, or a lone surrogate and an
    // odd byte.
    static constexpr qsizetype heldBackSlack = 16;

    // `lower`: lower-cases the Normalised form; null keeps the case.
    TextConverter(TextForm form, TextEncoding encoding, const SimpleLowerTable *lower);

    // Writes at most maxGrowth * bytes.size() + heldBackSlack bytes.
    char *convert(QByteArrayView bytes, char *out);
    char *finish(char *out);

    // Normalised only: the characters written so far.
    qint64 characters() const { return sink_.characters; }
    // The characters of normalised text: every byte but continuation bytes
    // starts one.
    static qint64 charactersIn(QByteArrayView normalised);

private:
    // Writes the normalised form of the text it is given.
    struct NormalisingSink {
        const SimpleLowerTable *lower = nullptr;
        char *out = nullptr;
        qint64 characters = 0; // written so far

        void character(char32_t c);
        void asciiRun(const char *bytes, qsizetype count);
    };

    TextForm form_;
    AsciiFolder folder_;
    ChunkDecoder decoder_;
    NormalisingSink sink_;
};
