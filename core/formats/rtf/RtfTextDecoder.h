#pragma once

#include "core/text/WindowsCharsets.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <map>
#include <memory>

// Turns the bytes and \uN values of RTF text into characters. Bytes, plain
// or as \'hh, are read in the code page in effect, and the bytes of a
// multi-byte character may come either way; two \u values that make a
// surrogate pair become one character.
//
// Each character goes to a sink, sink(QStringView text, qint64 offset),
// with the offset of its first byte (or \u) in the file; the text is one
// UTF-16 unit, or two for a character outside the BMP. A sequence cut short
// and a lone surrogate become U+FFFD.
class RtfTextDecoder {
public:
    // Bytes from now on are in `codePage`. It changes only between
    // sequences: the reader ends them first (endSequence).
    void setCodePage(int codePage);

    // How many bytes from the start of `bytes` are printable ASCII that the
    // code page reads as themselves, while nothing is pending: the caller
    // may take them as they are, each from its own offset, and skip them.
    qsizetype asciiRun(QByteArrayView bytes) const
    {
        if (sequenceLength_ > 0 || high_ != 0)
            return 0;
        qsizetype run = 0;
        for (; run < bytes.size(); ++run) {
            const uchar byte = uchar(bytes[run]);
            if (byte < 0x20 || byte > 0x7e || decoder_->singleByte(byte) != byte || decoder_->sequenceLength(byte) != 1)
                break;
        }
        return run;
    }

    template <typename Sink>
    void byte(uchar byte, qint64 offset, Sink &&sink);
    // `value`: \u's parameter, negative for units above 0x7fff.
    template <typename Sink>
    void unicode(int value, qint64 offset, Sink &&sink);
    // Something other than a byte came: a sequence cut short ends.
    template <typename Sink>
    void endSequence(Sink &&sink);
    // The end of the text: also a high surrogate left alone ends.
    template <typename Sink>
    void finish(Sink &&sink);

private:
    static constexpr char16_t replacement = 0xfffd;

    template <typename Sink>
    void output(QStringView text, qint64 offset, Sink &sink);
    template <typename Sink>
    void endLoneHigh(Sink &sink);

    CodePageDecoders decoders_;
    CodePageDecoder *decoder_ = nullptr;
    int codePage_ = -1;

    std::array<char, 4> sequence_{};
    int sequenceLength_ = 0; // bytes gathered; 0 when no sequence is open
    int sequenceExpected_ = 0;
    qint64 sequenceOffset_ = 0;
    QString sequenceText_;

    char16_t high_ = 0; // a high surrogate waiting for its low one
    qint64 highOffset_ = 0;
};

template <typename Sink>
void RtfTextDecoder::byte(uchar byte, qint64 offset, Sink &&sink)
{
    if (sequenceLength_ > 0) {
        if (decoder_->isTrailByte(byte)) {
            sequence_[sequenceLength_++] = char(byte);
            if (sequenceLength_ == sequenceExpected_) {
                sequenceText_.resize(0);
                decoder_->appendSequence(QByteArrayView(sequence_.data(), sequenceLength_), sequenceText_);
                sequenceLength_ = 0;
                output(sequenceText_, sequenceOffset_, sink);
            }
            return;
        }
        endSequence(sink);
    }
    const int length = decoder_->sequenceLength(byte);
    if (length == 1) {
        const char16_t c = decoder_->singleByte(byte);
        output(QStringView(&c, 1), offset, sink);
        return;
    }
    sequence_[0] = char(byte);
    sequenceLength_ = 1;
    sequenceExpected_ = length;
    sequenceOffset_ = offset;
}

template <typename Sink>
void RtfTextDecoder::unicode(int value, qint64 offset, Sink &&sink)
{
    endSequence(sink);
    char16_t unit = char16_t(value);
    if (QChar::isLowSurrogate(unit) && high_ != 0) {
        const char16_t pair[2] = {high_, unit};
        high_ = 0;
        sink(QStringView(pair, 2), highOffset_);
        return;
    }
    if (QChar::isHighSurrogate(unit)) {
        endLoneHigh(sink);
        high_ = unit;
        highOffset_ = offset;
        return;
    }
    if (QChar::isLowSurrogate(unit))
        unit = replacement;
    output(QStringView(&unit, 1), offset, sink);
}

template <typename Sink>
void RtfTextDecoder::endSequence(Sink &&sink)
{
    if (sequenceLength_ == 0)
        return;
    sequenceLength_ = 0;
    output(QStringView(&replacement, 1), sequenceOffset_, sink);
}

template <typename Sink>
void RtfTextDecoder::finish(Sink &&sink)
{
    endSequence(sink);
    endLoneHigh(sink);
}

template <typename Sink>
void RtfTextDecoder::output(QStringView text, qint64 offset, Sink &sink)
{
    endLoneHigh(sink);
    sink(text, offset);
}

template <typename Sink>
void RtfTextDecoder::endLoneHigh(Sink &sink)
{
    if (high_ == 0)
        return;
    high_ = 0;
    sink(QStringView(&replacement, 1), highOffset_);
}
