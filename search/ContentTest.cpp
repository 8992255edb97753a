#include "search/ContentTest.h"

#include "search/TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Room for bytes a decoder held back and lets out with the next chunk or at
// the end: at most three escaped bytes, or a lone surrogate and an odd byte.
constexpr qsizetype HeldBackSlack = 16;

// The most bytes the normalised form can take per byte read: an escaped
// byte becomes three.
constexpr qsizetype NormalisedGrowth = 3;

// Writes `c` in UTF-8. Surrogate codes, which UTF-8 leaves out, get the
// three-byte form their value would have; they only ever stand alone.
inline char *writeUtf8(char32_t c, char *out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | c >> 6);
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | c >> 12);
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | c >> 18);
        *out++ = char(0x80 | (c >> 12 & 0x3F));
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

void appendUtf8(QByteArray &bytes, char32_t c)
{
    char encoded[4];
    bytes.append(encoded, writeUtf8(c, encoded) - encoded);
}

QByteArray normalisedBytes(QStringView text)
{
    QByteArray bytes;
    forEachCharacter(text, [&bytes](char32_t c) { appendUtf8(bytes, c); });
    return bytes;
}

// The literal text between the stars of a pattern, or nothing when the
// pattern has another kind of wildcard.
std::optional<std::vector<QByteArray>> piecesBetweenStars(const std::vector<WildcardToken> &tokens)
{
    std::vector<QByteArray> pieces(1);
    for (const WildcardToken &token : tokens) {
        if (token.kind == WildcardToken::Kind::Star)
            pieces.emplace_back();
        else if (token.kind == WildcardToken::Kind::Literal)
            appendUtf8(pieces.back(), token.literal);
        else
            return std::nullopt;
    }
    return pieces;
}

// Lower-cases ASCII bytes, eight at a time.
void lowerAscii(const char *in, qsizetype count, char *out)
{
    constexpr std::uint64_t EachByte = 0x0101010101010101ULL;
    for (; count >= 8; count -= 8, in += 8, out += 8) {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        // Each byte is below 0x80, so these sums stay within their byte;
        // their high bits tell "at least 'A'" and "past 'Z'".
        const std::uint64_t fromA = word + EachByte * (0x80 - 'A');
        const std::uint64_t pastZ = word + EachByte * (0x80 - 'Z' - 1);
        const std::uint64_t upper = fromA & ~pastZ & EachByte * 0x80;
        word |= upper >> 2; // 0x80 >> 2 is the 0x20 that makes a letter small
        std::memcpy(out, &word, sizeof word);
    }
    for (; count > 0; --count, ++in)
        *out++ = *in >= 'A' && *in <= 'Z' ? char(*in - 'A' + 'a') : *in;
}

qint64 countCharacters(QByteArrayView normalised)
{
    return std::count_if(normalised.begin(), normalised.end(),
                         [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
}

struct CharacterCounter {
    qint64 count = 0;

    void character(char32_t) { ++count; }
    void asciiRun(const char *, qsizetype length) { count += length; }
};

// Writes the normalised form of the text it is given.
struct NormalisingSink {
    const SimpleLowerTable *lower = nullptr; // null: keep the case
    char *out = nullptr;
    qint64 characters = 0;                   // written so far

    void character(char32_t c)
    {
        out = writeUtf8(lower ? (*lower)(c) : c, out);
        ++characters;
    }

    void asciiRun(const char *bytes, qsizetype count)
    {
        if (lower)
            lowerAscii(bytes, count, out);
        else
            std::memcpy(out, bytes, count);
        out += count;
        characters += count;
    }
};

// Feeds the text to a pattern matcher until the answer is known.
struct MatcherSink {
    WildcardStreamMatcher &matcher;
    const SimpleLowerTable *lower = nullptr; // null: keep the case
    bool decided = false;

    void character(char32_t c)
    {
        if (decided)
            return;
        matcher.feed(lower ? (*lower)(c) : c);
        decided = matcher.failedForGood() || matcher.matchesForGood();
    }

    void asciiRun(const char *bytes, qsizetype count)
    {
        for (qsizetype i = 0; i < count && !decided; ++i)
            character(char32_t(bytes[i]));
    }
};

ssize_t preadRetrying(int fd, char *buffer, qsizetype count, qint64 offset)
{
    ssize_t got;
    do {
        got = ::pread(fd, buffer, size_t(count), off_t(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

// Reads a regular file from its start, chunk after chunk.
class FileReader {
public:
    FileReader(int fd, qint64 size)
        : fd_(fd)
        , size_(size)
    {
    }

    // Fills `buffer` as far as the file goes; 0 at the end or after an error.
    qsizetype read(char *buffer, qsizetype capacity)
    {
        qsizetype total = 0;
        while (total < capacity && !atEnd_) {
            const ssize_t got = preadRetrying(fd_, buffer + total, capacity - total, offset_);
            if (got <= 0) {
                failed_ = got < 0;
                atEnd_ = true;
                break;
            }
            total += got;
            offset_ += got;
            // The size fstat gave is taken as the end once reached, which
            // saves a read per file. Files that give no size, as in /proc,
            // are read until read() says so.
            atEnd_ = offset_ == size_;
        }
        return total;
    }

    // Reads from `offset` without moving on; returns the bytes read.
    qsizetype readAt(qint64 offset, char *buffer, qsizetype capacity)
    {
        const ssize_t got = preadRetrying(fd_, buffer, capacity, offset);
        failed_ = failed_ || got < 0;
        return got < 0 ? 0 : got;
    }

    bool failed() const { return failed_; }

private:
    int fd_;
    qint64 size_;
    qint64 offset_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

// One file's text as searchable bytes, read through a window that moves
// along it, and a cursor: the stream offset up to which the text has been
// used. The bytes are either the file's own (UTF-8 searched as it is) or
// the normalised form of its text.
class SearchStream {
public:
    struct Buffers {
        char *read;       // holds a chunk (and, for raw bytes, what is kept in the window)
        char *normalised; // the window of the normalised form; null for raw bytes
        qsizetype chunkSize;
    };

    // `firstChunk`: the first bytes of the file, already in `buffers.read`.
    SearchStream(FileReader &file, const Buffers &buffers, qsizetype firstChunk, EncodingMark mark,
                 const SimpleLowerTable *lower)
        : file_(file)
        , buffers_(buffers)
        , window_(buffers.normalised ? buffers.normalised : buffers.read)
        , markLength_(mark.length)
        , decoder_(mark.encoding)
    {
        sink_.lower = lower;
        if (isRaw()) {
            begin_ = mark.length;
            end_ = firstChunk;
        } else {
            normalise(QByteArrayView(buffers.read + mark.length, firstChunk - mark.length));
        }
    }

    // Whether the text at the cursor starts with `piece`; if so the cursor
    // moves past it.
    bool consume(QByteArrayView piece)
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

    // The offset of the first `piece` at or after the cursor, or -1; the
    // cursor moves past it.
    qint64 skipPast(QByteArrayView piece)
    {
        for (;;) {
            const void *hit = ::memmem(at(cursor_), endOffset() - cursor_, piece.data(), piece.size());
            if (hit) {
                const qint64 found = offset_ + (static_cast<const char *>(hit) - (window_ + begin_));
                cursor_ = found + piece.size();
                return found;
            }
            // Keep what could be the start of a piece cut by the chunk end.
            if (!refill(std::max(cursor_, endOffset() - (piece.size() - 1))))
                return -1;
        }
    }

    // Whether the text ends with `piece`, after the cursor.
    bool endsWith(QByteArrayView piece)
    {
        if (piece.isEmpty())
            return true;
        // Read to the end, keeping what could be the piece.
        while (refill(std::max(cursor_, endOffset() - piece.size()))) {
        }
        const qint64 tailStart = endOffset() - piece.size();
        return tailStart >= cursor_ && std::memcmp(at(tailStart), piece.data(), piece.size()) == 0;
    }

    bool atEnd()
    {
        return cursor_ == endOffset() && !refill(cursor_);
    }

    // The number of characters in the text before `offset`, a character
    // start still in the window.
    qint64 charactersBefore(qint64 offset)
    {
        if (!isRaw())
            return sink_.characters - countCharacters({at(offset), endOffset() - offset});
        if (offset_ == 0)
            return countUtf8Characters({window_ + begin_, offset});
        return countUtf8CharactersInFile(offset);
    }

private:
    bool isRaw() const { return buffers_.normalised == nullptr; }
    qint64 endOffset() const { return offset_ + (end_ - begin_); }
    const char *at(qint64 offset) const { return window_ + begin_ + (offset - offset_); }

    // Drops the window's bytes before `keepFrom`, which the caller has no
    // more use for (the cursor moves up to it if it was further back), and
    // adds the next part of the text; false at the end of the text.
    bool refill(qint64 keepFrom)
    {
        if (finished_)
            return false;
        const qsizetype kept = endOffset() - keepFrom;
        std::memmove(window_, at(keepFrom), kept);
        begin_ = 0;
        end_ = kept;
        offset_ = keepFrom;
        cursor_ = std::max(cursor_, keepFrom);
        while (end_ == kept && !finished_) {
            if (isRaw())
                readRaw();
            else
                readNormalised();
        }
        return end_ > kept;
    }

    void readRaw()
    {
        const qsizetype got = file_.read(window_ + end_, buffers_.chunkSize);
        end_ += got;
        finished_ = got == 0;
    }

    void readNormalised()
    {
        const qsizetype got = file_.read(buffers_.read, buffers_.chunkSize);
        sink_.out = window_ + end_;
        if (got > 0) {
            decoder_.feed(QByteArrayView(buffers_.read, got), sink_);
        } else {
            decoder_.finish(sink_);
            finished_ = true;
        }
        end_ = sink_.out - window_;
    }

    void normalise(QByteArrayView bytes)
    {
        sink_.out = window_ + end_;
        decoder_.feed(bytes, sink_);
        end_ = sink_.out - window_;
    }

    static qint64 countUtf8Characters(QByteArrayView bytes)
    {
        CharacterCounter counter;
        Utf8Decoder decoder;
        decoder.feed(bytes, counter);
        decoder.finish(counter);
        return counter.count;
    }

    // Reads the file again from the start of its text; the window is not
    // needed any more.
    qint64 countUtf8CharactersInFile(qint64 offset)
    {
        CharacterCounter counter;
        Utf8Decoder decoder;
        for (qint64 done = 0; done < offset;) {
            const qsizetype wanted = std::min<qint64>(buffers_.chunkSize, offset - done);
            const qsizetype got = file_.readAt(markLength_ + done, buffers_.read, wanted);
            if (got == 0)
                break;
            decoder.feed(QByteArrayView(buffers_.read, got), counter);
            done += got;
        }
        decoder.finish(counter);
        return counter.count;
    }

    FileReader &file_;
    Buffers buffers_;
    char *window_;
    qsizetype begin_ = 0; // the window is window_[begin_, end_) ...
    qsizetype end_ = 0;
    qint64 offset_ = 0;   // ... and starts at this offset of the text
    qint64 cursor_ = 0;
    qsizetype markLength_;
    bool finished_ = false;
    TextDecoder decoder_;
    NormalisingSink sink_;
};

qint64 findFirst(SearchStream &stream, QByteArrayView needle)
{
    const qint64 at = stream.skipPast(needle);
    return at < 0 ? 0 : stream.charactersBefore(at) + 1;
}

// `pieces`: the literal text before the first star, between the stars and
// after the last one; a single piece when there is no star. Each piece in
// the middle is taken where it comes first, which is the best place, as it
// leaves the most text for the pieces after it.
bool matchPieces(SearchStream &stream, const std::vector<QByteArray> &pieces)
{
    if (!stream.consume(pieces.front()))
        return false;
    if (pieces.size() == 1)
        return stream.atEnd();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        if (stream.skipPast(pieces[i]) < 0)
            return false;
    }
    return stream.endsWith(pieces.back());
}

bool matchPattern(FileReader &file, char *buffer, qsizetype chunkSize, qsizetype firstChunk, EncodingMark mark,
                  WildcardStreamMatcher &matcher, const SimpleLowerTable *lower)
{
    matcher.reset();
    MatcherSink sink{matcher, lower};
    TextDecoder decoder(mark.encoding);
    decoder.feed(QByteArrayView(buffer + mark.length, firstChunk - mark.length), sink);
    while (!sink.decided) {
        const qsizetype got = file.read(buffer, chunkSize);
        if (got == 0) {
            decoder.finish(sink);
            break;
        }
        decoder.feed(QByteArrayView(buffer, got), sink);
    }
    return matcher.matchesSoFar() || matcher.matchesForGood();
}

} // namespace

ContentTester::ContentTester(ContentQuery query, qsizetype chunkSize)
    : query_(std::move(query))
    , chunkSize_(std::max<qsizetype>(chunkSize, 4))
{
    if (query_.ignoreCase)
        lower_.emplace();
    if (!query_.criteria) {
        pieces_.push_back(normalisedBytes(query_.text));
    } else {
        WildcardPattern pattern(query_.text);
        if (auto pieces = piecesBetweenStars(pattern.tokens()))
            pieces_ = std::move(*pieces);
        else
            matcher_.emplace(std::move(pattern));
    }
    qsizetype longestPiece = 0;
    for (const QByteArray &piece : pieces_) {
        longestPiece = std::max(longestPiece, piece.size());
        piecesAreUtf8_ = piecesAreUtf8_ && QByteArrayView(piece).isValidUtf8();
    }
    readBuffer_.resize(chunkSize_ + longestPiece);
    keptBytes_ = longestPiece;
}

ContentOutcome ContentTester::test(const QByteArray &nativePath)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {};
    const ContentOutcome outcome = testFd(fd);
    ::close(fd);
    return outcome;
}

ContentOutcome ContentTester::testFd(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // Read-ahead advice only helps a file that takes more than one read.
    if (status.st_size > chunkSize_)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    FileReader file(fd, status.st_size);
    char *const buffer = readBuffer_.data();
    const qsizetype firstChunk = file.read(buffer, chunkSize_);
    const EncodingMark mark = detectEncodingMark(QByteArrayView(buffer, std::min<qsizetype>(firstChunk, 3)));

    qint64 found = 0;
    if (matcher_) {
        found = matchPattern(file, buffer, chunkSize_, firstChunk, mark, *matcher_, lowerTable());
    } else {
        const bool raw = !query_.ignoreCase && mark.encoding == TextEncoding::Utf8 && piecesAreUtf8_;
        if (!raw && textBuffer_.empty())
            textBuffer_.resize(keptBytes_ + NormalisedGrowth * chunkSize_ + HeldBackSlack);
        const SearchStream::Buffers buffers{buffer, raw ? nullptr : textBuffer_.data(), chunkSize_};
        SearchStream stream(file, buffers, firstChunk, mark, lowerTable());
        found = query_.criteria ? matchPieces(stream, pieces_) : findFirst(stream, pieces_.front());
    }
    if (file.failed())
        return {};
    return {true, found};
}
