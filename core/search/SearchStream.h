#pragma once

#include "core/search/ByteSearch.h"
#include "core/search/ByteSource.h"
#include "core/search/TextConverter.h"

#include <QByteArrayView>

#include <algorithm>
#include <optional>

// One file's text in a searchable form (see TextForm), read through a
// window that moves along it, and a cursor: the offset up to which the text
// has been used.
class SearchStream {
public:
    struct Buffers {
        char *read;   // holds a chunk
        char *window; // for the Raw form, the same as `read`
        qsizetype chunkSize;
    };

    // `firstChunk`: the first bytes of the file, already in `buffers.read`.
    SearchStream(ByteSource &file, const Buffers &buffers, qsizetype firstChunk, EncodingMark mark, TextForm form,
                 const SimpleLowerTable *lower);

    // Whether the text at the cursor starts with `piece`; if so the cursor
    // moves past it.
    bool consume(QByteArrayView piece);
    using ByteFinder = const char *(*)(const char *haystack, std::size_t size, const char *needle,
                                       std::size_t needleSize, bool *allAscii);
    // The offset of the first `piece` at or after the cursor, or -1, as
    // `find` finds bytes (see ByteSearch.h); the cursor moves past it.
    qint64 skipPast(QByteArrayView piece, ByteFinder find = findBytes);
    // The same, but the cursor moves only past the piece's first byte, so
    // that the next search finds a piece overlapping this one too.
    qint64 skipInto(QByteArrayView piece);
    // Whether the text ends with `piece`, after the cursor.
    bool endsWith(QByteArrayView piece);
    bool atEnd() { return cursor_ == endOffset() && !refill(cursor_); }

    // The number of characters in the text before `offset`, where a piece
    // was just found.
    qint64 charactersBefore(qint64 offset);
    // The characters from `from` to `to`, both places where pieces were
    // found, when the window still holds `from`.
    std::optional<qint64> charactersBetween(qint64 from, qint64 to) const;

private:
    qint64 endOffset() const { return offset_ + (end_ - begin_); }
    const char *at(qint64 offset) const { return buffers_.window + begin_ + (offset - offset_); }

    // The offset of the first `piece` at or after the cursor, in the
    // window, or -1; the cursor stays.
    qint64 seek(QByteArrayView piece, ByteFinder find);
    bool refill(qint64 keepFrom);
    void readMore();
    qsizetype sliceSize() const { return std::max<qsizetype>(buffers_.chunkSize / 16, 1); }
    qint64 countUtf8CharactersFromStart(qint64 offset);

    ByteSource &file_;
    Buffers buffers_;
    TextForm form_;
    const SimpleLowerTable *lower_;
    qsizetype markLength_;
    TextConverter converter_;
    qsizetype begin_ = 0; // the window is buffers_.window[begin_, end_) ...
    qsizetype end_ = 0;
    qint64 offset_ = 0; // ... and starts at this offset of the text
    qint64 cursor_ = 0;
    // The text before this offset is all ASCII, as searches that found
    // nothing in it saw: its characters are its bytes.
    qint64 asciiUpTo_ = 0;
    QByteArrayView unconverted_; // read into buffers_.read but not converted yet
    bool finished_ = false;
};
