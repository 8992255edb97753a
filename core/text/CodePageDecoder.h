#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

class CodePageTables;

// How the bytes of a Windows code page become text: 437, 850, 866, 874,
// 1250 to 1258 and 10000 (Mac Roman) are one byte a character; 932, 936,
// 949, 950 and 1361 have lead bytes that take one trail byte after them;
// these go through the C library's converters, asked once for the whole
// program (CodePageTables.h). 28591
// (Latin-1) is the bytes' own values and 65001 (UTF-8) is decoded by Qt.
// Any other number reads as 1252.
//
// A byte or pair the code page leaves undefined becomes U+FFFD. A decoder
// is for one thread at a time.
class CodePageDecoder {
public:
    static constexpr int fallbackCodePage = 1252;

    // The code page a decoder made for `codePage` decodes.
    static int supportedCodePage(int codePage);

    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    // How many bytes the character that `lead` starts takes: 1, 2 after a
    // double-byte lead, up to 4 in UTF-8.
    int sequenceLength(uchar lead) const { return sequenceLengths_[lead]; }
    // Whether `byte` can continue a sequence; one that cannot ends the
    // sequence before it as U+FFFD.
    bool isTrailByte(uchar byte) const;

    // A byte whose sequence length is 1.
    char16_t singleByte(uchar byte) const { return singleBytes_[byte]; }
    // Appends the text of a whole sequence of sequenceLength bytes.
    void appendSequence(QByteArrayView sequence, QString &text);

    // The text of `bytes`, a sequence cut short becoming U+FFFD.
    QString decode(QByteArrayView bytes);

private:
    using Row = std::array<char16_t, 256>;

    void fillSingleBytes();
    const Row &pairRow(uchar lead);

    bool utf8_ = false;
    CodePageTables *tables_ = nullptr; // shared by the decoders of the page; none for Latin-1 and UTF-8
    std::array<quint8, 256> sequenceLengths_;
    std::array<char16_t, 256> singleBytes_;
};
