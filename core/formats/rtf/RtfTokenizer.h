#pragma once

#include <QByteArrayView>
#include <QtGlobal>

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

// Cuts RTF into tokens, in one pass and without copying. Line ends
// outside control words are no part of the text, and the space that ends
// a control word belongs to the word.
//
// A number longer than an int holds is clamped to +-maxParameter. The
// data of \binN is the N bytes after the word, or as many as the input
// still has. Neither the input's content nor its end makes it read outside
// the input or step back, so cutting all of it takes time linear in its
// size.
class RtfTokenizer {
public:
    static constexpr int maxParameter = std::numeric_limits<int>::max();

    explicit RtfTokenizer(QByteArrayView input)
        : input_(input)
    {
    }

    RtfToken next();

    // Whether the input ended inside a token: after a backslash, inside
    // \'hh, or inside the data of \bin.
    bool truncated() const { return truncated_; }

private:
    RtfToken readText();
    RtfToken readEscape();
    RtfToken readControlWord(qint64 start);
    RtfToken readHexByte(qint64 start);
    int readParameter(bool *hasParameter);
    void readBinaryData(RtfToken &token);

    QByteArrayView input_;
    qint64 pos_ = 0;
    bool truncated_ = false;
};
