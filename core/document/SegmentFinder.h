#pragma once

#include "core/document/SegmentIndex.h"
#include "core/text/ChunkDecoder.h"

#include <span>

// Finds where segments start (see PlainTextDocument) in one pass over a
// text's bytes, chunk by chunk in any pieces, decoding them as the content
// test does, and appends the starts to an index. It goes on from the last
// segment the index holds, whose start must lie on a character boundary of
// the text. A copy goes on from the same place into the same index.
class SegmentFinder {
public:
    static constexpr qint64 maxSegmentChars = 8192;

    SegmentFinder(TextEncoding encoding, SegmentIndex &index);

    // The bytes that follow those fed so far.
    void feed(QByteArrayView bytes);
    // The same for bytes that are all ASCII and under 64 KB, with the
    // offsets of their '\n's found already, in order: quicker, for a caller
    // that found them on another thread.
    void feedAscii(QByteArrayView bytes, std::span<const quint16> lineEnds);
    // After the last bytes: a sequence left unfinished is taken as
    // characters.
    void finish();

    // The characters found so far, and the bytes they take from the file's
    // start (the bytes of a sequence not finished yet are not among them).
    qint64 characters() const { return characters_; }
    qint64 byteEnd() const { return byteOffset_; }

    // The decoder's sink.
    void character(char32_t c);
    void asciiRun(const char *bytes, qsizetype count);

private:
    qint64 segmentChars() const { return characters_ - segmentStart_; }
    bool mustCutBefore(char32_t c) const;
    // Takes the ASCII bytes at the start of [begin, end); returns where
    // they end.
    const char *takeAscii(const char *begin, const char *end);
    // Takes the ASCII bytes from `begin` whose '\n's `forEachLineEnd(use)`
    // hands to `use` in order, returning where those bytes end.
    template <class ForEachLineEnd>
    const char *takeAsciiLines(const char *begin, ForEachLineEnd &&forEachLineEnd);
    void takeLinePiece(const char *p, const char *end);
    // Whole lines that start segments of their own, gathered and handed to
    // the index together: that is what keeps a file of short lines quick.
    void takeLines(const quint16 *lengths, int count, qint64 bytes);
    void takeLine(const char *lineStart, const char *newline);
    void take(qint64 characters, qint64 bytes)
    {
        characters_ += characters;
        byteOffset_ += bytes;
    }
    void startSegment(bool afterLineEnd)
    {
        index_->append({byteOffset_, characters_}, afterLineEnd);
        segmentStart_ = characters_;
    }

    ChunkDecoder decoder_;
    SegmentIndex *index_;
    bool utf8_;
    qint64 byteOffset_;
    qint64 characters_;
    qint64 segmentStart_;
};
