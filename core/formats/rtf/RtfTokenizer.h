#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <limits>

// One piece of RTF as RtfTokenizer cuts it.
struct RtfToken {
    enum class Kind {
        Text,          // a run of plain bytes, without line ends
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \letters, with an optional signed number
        ControlSymbol, // \ and one other character
        HexByte,       // \'hh
        Binary,        // \binN and the N bytes after it
        End,
    };

    Kind kind = Kind::End;
    qint64 offset = 0;         // of the token's first byte in the input
    QByteArrayView bytes = {}; // Text: the text; ControlWord: the letters; Binary: the data
    int parameter = 0;         // ControlWord, when hasParameter
    bool hasParameter = false;
    char symbol = 0; // ControlSymbol: the character after the backslash, '\n' for a line end
    uchar byte = 0;  // HexByte

    int parameterOr(int fallback) const { return hasParameter ? parameter : fallback; }
};

// Cuts RTF into tokens, in one pass. Line ends outside control words are
// no part of the text, and the space that ends a control word belongs to
// the word.
//
// The input is either all in memory, and then never copied, or read chunk
// by chunk as the tokens need it, so that a file of any size takes a few
// chunks of memory. A token's bytes stay valid until the next token. Text
// and the data of \binN may come in several tokens; any other token fits in
// `lookahead` bytes, and longer control words are cut there.
//
// A number longer than an int holds is clamped to +-maxParameter. The
// data of \binN is the N bytes after the word, or as many as the input
// still has. Neither the input's content nor its end makes it read outside
// the input or step back, so cutting all of it takes time linear in its
// size.
class RtfTokenizer {
public:
    static constexpr int maxParameter = std::numeric_limits<int>::max();
    static constexpr qsizetype chunkBytes = 1 << 20;
    static constexpr qsizetype lookahead = 4096;

    // Fills `buffer` with the next bytes of the input, at most `capacity`;
    // 0 at the end (or after an error, which ends the input there).
    using ChunkReader = std::function<qsizetype(char *buffer, qsizetype capacity)>;

    explicit RtfTokenizer(QByteArrayView input)
        : input_(input)
    {
    }
    explicit RtfTokenizer(ChunkReader read);

    RtfToken next();

    // Whether the input starts as RTF does, with "{\rtf".
    bool startsAsRtf();
    // Whether the input ended inside a token: after a backslash, inside
    // \'hh, or inside the data of \bin.
    bool truncated() const { return truncated_; }

private:
    RtfToken readText();
    RtfToken readEscape();
    RtfToken readControlWord(qsizetype start);
    RtfToken readHexByte(qsizetype start);
    int readParameter(bool *hasParameter);
    void readBinaryData(RtfToken &token);
    RtfToken readMoreBinaryData();
    void fill();
    qint64 offsetOf(qsizetype position) const { return windowStart_ + position; }

    QByteArrayView input_; // what is read and not yet cut, from pos_ on
    QByteArray buffer_;    // what input_ shows, when the input is read in chunks
    ChunkReader read_;
    qint64 windowStart_ = 0; // the offset of input_[0] in the whole input
    qsizetype pos_ = 0;
    qint64 binaryLeft_ = 0; // of the data of \bin, to come in the next tokens
    bool truncated_ = false;
};
