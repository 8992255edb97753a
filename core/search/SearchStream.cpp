#include "core/search/SearchStream.h"

#include <algorithm>
#include <cstring>

namespace {

struct CharacterCounter {
    qint64 count = 0;

    void character(char32_t) { ++count; }
    void asciiRun(const char *, qsizetype length) { count += length; }
};

qint64 countUtf8Characters(QByteArrayView bytes)
{
    CharacterCounter counter;
    Utf8Decoder decoder;
    decoder.feed(bytes, counter);
    decoder.finish(counter);
    return counter.count;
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
        const char *hit = find(at(cursor_), size_t(endOffset() - cursor_), piece.data(), size_t(piece.size()));
        if (hit)
            return offset_ + (hit - at(offset_));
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
        return countUtf8Characters({at(0), offset});
    return countUtf8CharactersFromStart(offset);
}

// Pieces start on characters in every form, so the bytes between two of
// them decode alone as they do in the whole text.
std::optional<qint64> SearchStream::charactersBetween(qint64 from, qint64 to) const
{
    if (from < offset_)
        return std::nullopt;
    const QByteArrayView between(at(from), to - from);
    return form_ == TextForm::Normalised ? TextConverter::charactersIn(between) : countUtf8Characters(between);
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
// again, as the window has moved on; it is not needed any more.
qint64 SearchStream::countUtf8CharactersFromStart(qint64 offset)
{
    TextConverter converter(form_, TextEncoding::Utf8, lower_);
    CharacterCounter counter;
    Utf8Decoder decoder;
    qint64 fileOffset = markLength_;
    for (qint64 counted = 0; counted < offset;) {
        const qsizetype got = file_.readAt(fileOffset, buffers_.read, buffers_.chunkSize);
        if (got == 0)
            break;
        fileOffset += got;
        QByteArrayView text(buffers_.read, got);
        if (form_ == TextForm::AsciiFolded)
            text = QByteArrayView(buffers_.window, converter.convert(text, buffers_.window));
        text = text.first(std::min<qint64>(text.size(), offset - counted));
        decoder.feed(text, counter);
        counted += text.size();
    }
    decoder.finish(counter);
    return counter.count;
}
