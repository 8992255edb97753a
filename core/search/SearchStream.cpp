#include "core/search/SearchStream.h"

#include "core/text/Utf8CharacterCount.h"

#include <algorithm>
#include <cstring>

namespace {

qint64 utf8CharactersIn(QByteArrayView bytes)
{
    return countUtf8Characters(bytes.data(), bytes.size(), bytes.size());
}

} // namespace

SearchStream::SearchStream(ByteSource &file, const Buffers &buffers, qsizetype firstChunk, EncodingMark mark,
                           TextForm form, const SimpleLowerTable *lower)
    : file_(file)
    , buffers_(buffers)
    , form_(form)
    , lower_(lower)
    , markLength_(mark.length)
    , converter_(form, mark.encoding, lower)
{
    if (form == TextForm::Raw) {
        begin_ = mark.length;
        end_ = firstChunk;
    } else {
        unconverted_ = QByteArrayView(buffers.read + mark.length, firstChunk - mark.length);
        refill(0);
    }
}

bool SearchStream::consume(QByteArrayView piece)
{
    qsizetype matched = 0;
    while (matched < piece.size()) {
        if (cursor_ == endOffset() && !refill(cursor_))
            return false;
        const qsizetype count = std::min<qint64>(endOffset() - cursor_, piece.size() - matched);
        if (std::memcmp(at(cursor_), piece.data() + matched, count) != 0)
            return false;
        cursor_ += count;
        matched += count;
    }
    return true;
}

qint64 SearchStream::skipPast(QByteArrayView piece, ByteFinder find)
{
    const qint64 found = seek(piece, find);
    if (found >= 0)
        cursor_ = found + piece.size();
    return found;
}

qint64 SearchStream::skipInto(QByteArrayView piece)
{
    const qint64 found = seek(piece, findBytes);
    if (found >= 0)
        cursor_ = found + std::min<qsizetype>(piece.size(), 1);
    return found;
}

qint64 SearchStream::seek(QByteArrayView piece, ByteFinder find)
{
    if (piece.isEmpty())
        return cursor_;
    for (;;) {
        bool allAscii = false;
        const char *hit =
            find(at(cursor_), size_t(endOffset() - cursor_), piece.data(), size_t(piece.size()), &allAscii);
        if (hit)
            return offset_ + (hit - at(offset_));
        if (allAscii && cursor_ <= asciiUpTo_)
            asciiUpTo_ = endOffset();
        // Keep what could be the start of a piece cut by the chunk end.
        if (!refill(std::max(cursor_, endOffset() - (piece.size() - 1))))
            return -1;
    }
}

bool SearchStream::endsWith(QByteArrayView piece)
{
    if (piece.isEmpty())
        return true;
    // Read to the end, keeping what could be the piece.
    while (refill(std::max(cursor_, endOffset() - piece.size()))) {}
    const qint64 tailStart = endOffset() - piece.size();
    return tailStart >= cursor_ && std::memcmp(at(tailStart), piece.data(), piece.size()) == 0;
}

qint64 SearchStream::charactersBefore(qint64 offset)
{
    if (form_ == TextForm::Normalised)
        return converter_.characters() - TextConverter::charactersIn({at(offset), endOffset() - offset});
    if (offset_ == 0)
        return utf8CharactersIn({at(0), offset});
    // The text before the window is gone; where it was all ASCII, only the
    // window's part needs counting.
    if (asciiUpTo_ >= offset_) {
        const qint64 countFrom = std::min(asciiUpTo_, offset);
        return countFrom + utf8CharactersIn({at(countFrom), offset - countFrom});
    }
    return countUtf8CharactersFromStart(offset);
}

// Pieces start on characters in every form, so the bytes between two of
// them decode alone as they do in the whole text.
std::optional<qint64> SearchStream::charactersBetween(qint64 from, qint64 to) const
{
    if (from < offset_)
        return std::nullopt;
    const QByteArrayView between(at(from), to - from);
    return form_ == TextForm::Normalised ? TextConverter::charactersIn(between) : utf8CharactersIn(between);
}

// Drops the window's bytes before `keepFrom`, which the caller has no more
// use for (the cursor moves up to it if it was further back), and adds the
// next part of the text; false at the end of the text.
bool SearchStream::refill(qint64 keepFrom)
{
    if (finished_)
        return false;
    const qsizetype kept = endOffset() - keepFrom;
    std::memmove(buffers_.window, at(keepFrom), kept);
    begin_ = 0;
    end_ = kept;
    offset_ = keepFrom;
    cursor_ = std::max(cursor_, keepFrom);
    while (end_ == kept && !finished_)
        readMore();
    return end_ > kept;
}

void SearchStream::readMore()
{
    char *out = buffers_.window + end_;
    if (form_ == TextForm::Raw) {
        const qsizetype got = file_.read(out, buffers_.chunkSize);
        end_ += got;
        finished_ = got == 0;
        return;
    }
    if (unconverted_.isEmpty()) {
        unconverted_ = QByteArrayView(buffers_.read, file_.read(buffers_.read, buffers_.chunkSize));
        finished_ = unconverted_.isEmpty();
        if (finished_) {
            end_ = converter_.finish(out) - buffers_.window;
            return;
        }
    }
    // A chunk is converted a slice at a time, so that little of it is
    // converted in vain when the answer comes early.
    const QByteArrayView slice = unconverted_.first(std::min(unconverted_.size(), sliceSize()));
    unconverted_ = unconverted_.sliced(slice.size());
    end_ = converter_.convert(slice, out) - buffers_.window;
}

// Raw and AsciiFolded text as far as `offset`, from the start of the file
// again, as the window has moved on; it is not needed any more. A part's
// last bytes wait for the next part, where the sequences they start end.
qint64 SearchStream::countUtf8CharactersFromStart(qint64 offset)
{
    TextConverter converter(form_, TextEncoding::Utf8, lower_);
    char *const text = buffers_.window;
    qint64 characters = 0;
    qint64 counted = 0;    // bytes of text
    qsizetype carried = 0; // at the start of `text`, not counted yet
    qint64 fileOffset = markLength_;
    for (;;) {
        // In Raw form the read buffer is the window, which has room for a
        // chunk.
        char *const readTo = form_ == TextForm::AsciiFolded ? buffers_.read : text + carried;
        const qsizetype got = file_.readAt(fileOffset, readTo, buffers_.chunkSize - carried);
        fileOffset += got;
        qsizetype available = carried + got;
        if (form_ == TextForm::AsciiFolded)
            available = converter.convert(QByteArrayView(buffers_.read, got), text + carried) - text;
        const qint64 wanted = offset - counted;
        if (got == 0 || available >= wanted) {
            const qsizetype last = qsizetype(std::min<qint64>(available, wanted));
            return characters + countUtf8Characters(text, last, last);
        }
        const qsizetype now = std::max<qsizetype>(available - utf8LongestLookAhead, 0);
        characters += countUtf8Characters(text, now, available);
        counted += now;
        carried = available - now;
        std::memmove(text, text + now, size_t(carried));
    }
}
