#include "system/ContentTester.h"

#include "core/TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Room for bytes a decoder held back and lets out with the next chunk or at
// the end: at most three escaped bytes, or a lone surrogate and an odd byte.
constexpr qsizetype HeldBackSlack = 16;

// The most bytes a converted form takes per byte read: the normalised form
// of an escaped byte is three.
constexpr qsizetype MaxGrowth = 3;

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

// The longest run of literal characters in a pattern: any text that
// matches has it.
QByteArray longestLiteralRun(const std::vector<WildcardToken> &tokens)
{
    QByteArray longest;
    QByteArray run;
    for (const WildcardToken &token : tokens) {
        if (token.kind == WildcardToken::Kind::Literal) {
            appendUtf8(run, token.literal);
            if (run.size() > longest.size())
                longest = run;
        } else {
            run.clear();
        }
    }
    return longest;
}

// The longest run of ASCII characters other than letters in the pieces, if
// it is long enough to be worth looking for: no other character is
// written, or lower-cased, as one of them, so such a run is found in the
// file's own UTF-8 bytes wherever the pieces are found in its text.
QByteArray longestCaselessRun(const std::vector<QByteArray> &pieces)
{
    constexpr qsizetype ShortestWorthIt = 3;
    const auto isCaseless = [](char c) {
        return c >= 0 && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
    };
    QByteArrayView longest;
    for (const QByteArray &piece : pieces) {
        for (auto run = piece.begin(); run != piece.end();) {
            run = std::find_if(run, piece.end(), isCaseless);
            const auto runEnd = std::find_if_not(run, piece.end(), isCaseless);
            if (runEnd - run > longest.size())
                longest = QByteArrayView(run, runEnd);
            run = runEnd;
        }
    }
    return longest.size() >= ShortestWorthIt ? longest.toByteArray() : QByteArray();
}

// Sixteen bytes in one vector register (SSE2, NEON), through GCC's portable
// vector extension.
constexpr qsizetype BlockSize = 16;
using Block = unsigned char __attribute__((vector_size(BlockSize)));

Block loadBlock(const char *bytes)
{
    Block block;
    std::memcpy(&block, bytes, BlockSize);
    return block;
}

void storeBlock(Block block, char *out)
{
    std::memcpy(out, &block, BlockSize);
}

// Whether any byte of a comparison's result is set.
template <class Mask>
bool anySet(Mask mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, BlockSize);
    return (halves[0] | halves[1]) != 0;
}

// Lower-cases the ASCII letters of a block, leaving the other bytes.
Block lowerAsciiLetters(Block bytes)
{
    const auto upper = (bytes >= 'A') & (bytes <= 'Z');
    return bytes | (Block(upper) & 0x20);
}

char lowerAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

void lowerAscii(const char *in, qsizetype count, char *out)
{
    for (; count >= BlockSize; count -= BlockSize, in += BlockSize, out += BlockSize)
        storeBlock(lowerAsciiLetters(loadBlock(in)), out);
    for (; count > 0; --count)
        *out++ = lowerAsciiLetter(*in++);
}

// The characters of normalised text: every byte but continuation bytes
// starts one.
qint64 countLeadBytes(QByteArrayView normalised)
{
    return std::count_if(normalised.begin(), normalised.end(),
                         [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
}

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

// Feeds the text to a pattern matcher until the answer is known, or until
// it has had `charactersLeft` characters.
struct MatcherSink {
    WildcardStreamMatcher &matcher;
    const SimpleLowerTable *lower = nullptr; // null: keep the case
    qint64 charactersLeft = std::numeric_limits<qint64>::max();
    bool decided = false;

    void character(char32_t c)
    {
        if (decided)
            return;
        matcher.feed(lower ? (*lower)(c) : c);
        decided = matcher.failedForGood() || matcher.matchesForGood() || --charactersLeft == 0;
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

// Which bytes the pieces are looked for in. In each form a piece's bytes
// occur exactly where the piece occurs in the text (as compared, lower-cased
// or not), always starting on a character.
enum class Form {
    Raw,         // the file's UTF-8 as it is: case-sensitive pieces without surrogates
    AsciiFolded, // UTF-8 through AsciiFolder: ignoring case, pieces of pure ASCII
    Normalised,  // every character decoded, lower-cased if asked, and written as UTF-8
};

// Lower-cases the ASCII letters of UTF-8 and turns the only two other
// characters whose lower case is ASCII, U+212A KELVIN SIGN and U+0130
// CAPITAL I WITH DOT ABOVE, into that letter; every other byte stays as it
// is. A piece of pure ASCII can only match ASCII bytes, which are whole
// characters before and after, so this finds what the normalised form
// finds at a fraction of the cost of decoding.
class AsciiFolder {
public:
    // Writes at most bytes.size() + 2 bytes: the start of a folded
    // character cut by the previous chunk's end may come out now.
    char *feed(QByteArrayView bytes, char *out)
    {
        const char *p = bytes.data();
        const char *const end = p + bytes.size();
        while (p != end) {
            if (matched_ > 0) {
                if (*p != folded_->bytes[matched_]) {
                    out = releaseMatched(out); // and look at *p again
                    continue;
                }
                ++p;
                if (++matched_ == folded_->bytes.size()) {
                    *out++ = folded_->lower;
                    matched_ = 0;
                }
                continue;
            }
            // A block at a time while none of its bytes can start a folded
            // character, then byte by byte through the next block.
            const qsizetype plain = lowerPlainBlocks(p, end - p, out);
            p += plain;
            out += plain;
            for (const char *stop = std::min(end, p + BlockSize); p != stop && matched_ == 0; ++p) {
                if (const Folded *folded = foldedStartingWith(*p)) {
                    folded_ = folded;
                    matched_ = 1;
                } else {
                    *out++ = lowerAsciiLetter(*p);
                }
            }
        }
        return out;
    }

    char *finish(char *out) { return releaseMatched(out); }

private:
    struct Folded {
        std::string_view bytes;
        char lower;
    };
    static constexpr Folded KelvinSign{"\xE2\x84\xAA", 'k'};
    static constexpr Folded CapitalIWithDot{"\xC4\xB0", 'i'};

    static constexpr unsigned char byteOf(const Folded &folded, std::size_t index)
    {
        return static_cast<unsigned char>(folded.bytes[index]);
    }

    // Lowers whole blocks up to the first that holds (the start of) a folded
    // character; returns the bytes done. Bytes after a block are looked at
    // too, so that only a real folded character stops the run.
    static qsizetype lowerPlainBlocks(const char *in, qsizetype count, char *out)
    {
        constexpr qsizetype LookAhead = 2;
        qsizetype done = 0;
        for (; count - done >= BlockSize + LookAhead; done += BlockSize) {
            const Block bytes = loadBlock(in + done);
            const auto starts = (bytes == byteOf(KelvinSign, 0)) | (bytes == byteOf(CapitalIWithDot, 0));
            if (anySet(starts) && holdsFolded(bytes, in + done))
                break;
            storeBlock(lowerAsciiLetters(bytes), out + done);
        }
        return done;
    }

    // Whether a folded character starts in the block at `in`.
    static bool holdsFolded(Block bytes, const char *in)
    {
        const Block next = loadBlock(in + 1);
        const Block afterNext = loadBlock(in + 2);
        const auto kelvinSigns = (bytes == byteOf(KelvinSign, 0)) & (next == byteOf(KelvinSign, 1))
                                 & (afterNext == byteOf(KelvinSign, 2));
        const auto capitalIs = (bytes == byteOf(CapitalIWithDot, 0)) & (next == byteOf(CapitalIWithDot, 1));
        return anySet(kelvinSigns | capitalIs);
    }

    static const Folded *foldedStartingWith(char byte)
    {
        if (byte == KelvinSign.bytes[0])
            return &KelvinSign;
        if (byte == CapitalIWithDot.bytes[0])
            return &CapitalIWithDot;
        return nullptr;
    }

    // The bytes taken so far were not the folded character after all.
    char *releaseMatched(char *out)
    {
        for (std::size_t i = 0; i < matched_; ++i)
            *out++ = folded_->bytes[i];
        matched_ = 0;
        return out;
    }

    const Folded *folded_ = nullptr;
    std::size_t matched_ = 0; // bytes of *folded_ taken so far
};

// Turns file bytes into the AsciiFolded or Normalised form, chunk by chunk.
class Converter {
public:
    Converter(Form form, TextEncoding encoding, const SimpleLowerTable *lower)
        : form_(form)
        , decoder_(encoding)
    {
        sink_.lower = lower;
    }

    // Writes at most MaxGrowth * bytes.size() + HeldBackSlack bytes.
    char *convert(QByteArrayView bytes, char *out)
    {
        if (form_ == Form::AsciiFolded)
            return folder_.feed(bytes, out);
        sink_.out = out;
        decoder_.feed(bytes, sink_);
        return sink_.out;
    }

    char *finish(char *out)
    {
        if (form_ == Form::AsciiFolded)
            return folder_.finish(out);
        sink_.out = out;
        decoder_.finish(sink_);
        return sink_.out;
    }

    // Normalised only: the characters written so far.
    qint64 characters() const { return sink_.characters; }

private:
    Form form_;
    AsciiFolder folder_;
    TextDecoder decoder_;
    NormalisingSink sink_;
};

// One file's text in a searchable form, read through a window that moves
// along it, and a cursor: the offset up to which the text has been used.
class SearchStream {
public:
    struct Buffers {
        char *read;   // holds a chunk
        char *window; // for the Raw form, the same as `read`
        qsizetype chunkSize;
    };

    // `firstChunk`: the first bytes of the file, already in `buffers.read`.
    SearchStream(FileReader &file, const Buffers &buffers, qsizetype firstChunk, EncodingMark mark, Form form,
                 const SimpleLowerTable *lower)
        : file_(file)
        , buffers_(buffers)
        , form_(form)
        , lower_(lower)
        , markLength_(mark.length)
        , converter_(form, mark.encoding, lower)
    {
        if (form == Form::Raw) {
            begin_ = mark.length;
            end_ = firstChunk;
        } else {
            unconverted_ = QByteArrayView(buffers.read + mark.length, firstChunk - mark.length);
            refill(0);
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
        if (piece.isEmpty())
            return cursor_;
        for (;;) {
            const void *hit = ::memmem(at(cursor_), endOffset() - cursor_, piece.data(), piece.size());
            if (hit) {
                const qint64 found = offset_ + (static_cast<const char *>(hit) - at(offset_));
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

    bool atEnd() { return cursor_ == endOffset() && !refill(cursor_); }

    // The number of characters in the text before `offset`, where a piece
    // was just found.
    qint64 charactersBefore(qint64 offset)
    {
        if (form_ == Form::Normalised)
            return converter_.characters() - countLeadBytes({at(offset), endOffset() - offset});
        if (offset_ == 0)
            return countUtf8Characters({at(0), offset});
        return countUtf8CharactersFromStart(offset);
    }

private:
    qint64 endOffset() const { return offset_ + (end_ - begin_); }
    const char *at(qint64 offset) const { return buffers_.window + begin_ + (offset - offset_); }

    // Drops the window's bytes before `keepFrom`, which the caller has no
    // more use for (the cursor moves up to it if it was further back), and
    // adds the next part of the text; false at the end of the text.
    bool refill(qint64 keepFrom)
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

    void readMore()
    {
        char *out = buffers_.window + end_;
        if (form_ == Form::Raw) {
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

    qsizetype sliceSize() const { return std::max<qsizetype>(buffers_.chunkSize / 16, 1); }

    // Raw and AsciiFolded text as far as `offset`, from the start of the
    // file again, as the window has moved on; it is not needed any more.
    qint64 countUtf8CharactersFromStart(qint64 offset)
    {
        Converter converter(form_, TextEncoding::Utf8, lower_);
        CharacterCounter counter;
        Utf8Decoder decoder;
        qint64 fileOffset = markLength_;
        for (qint64 counted = 0; counted < offset;) {
            const qsizetype got = file_.readAt(fileOffset, buffers_.read, buffers_.chunkSize);
            if (got == 0)
                break;
            fileOffset += got;
            QByteArrayView text(buffers_.read, got);
            if (form_ == Form::AsciiFolded)
                text = QByteArrayView(buffers_.window, converter.convert(text, buffers_.window));
            text = text.first(std::min<qint64>(text.size(), offset - counted));
            decoder.feed(text, counter);
            counted += text.size();
        }
        decoder.finish(counter);
        return counter.count;
    }

    FileReader &file_;
    Buffers buffers_;
    Form form_;
    const SimpleLowerTable *lower_;
    qsizetype markLength_;
    Converter converter_;
    qsizetype begin_ = 0; // the window is buffers_.window[begin_, end_) ...
    qsizetype end_ = 0;
    qint64 offset_ = 0;   // ... and starts at this offset of the text
    qint64 cursor_ = 0;
    QByteArrayView unconverted_; // read into buffers_.read but not converted yet
    bool finished_ = false;
};

Form formFor(TextEncoding encoding, bool ignoreCase, bool piecesAreUtf8, bool piecesAreAscii)
{
    if (encoding != TextEncoding::Utf8)
        return Form::Normalised;
    if (ignoreCase)
        return piecesAreAscii ? Form::AsciiFolded : Form::Normalised;
    return piecesAreUtf8 ? Form::Raw : Form::Normalised;
}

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

// Whether the text at the start of a file can begin a match, as far as the
// file's first chunk tells: the tokens before a pattern's first star take
// one character each, and a text that fails them fails for good.
bool startCanMatch(QByteArrayView firstChunk, EncodingMark mark, WildcardStreamMatcher &matcher,
                   const SimpleLowerTable *lower)
{
    const std::vector<WildcardToken> &tokens = matcher.pattern().tokens();
    const auto firstStar = std::find_if(tokens.begin(), tokens.end(),
                                        [](const WildcardToken &token) { return token.kind == WildcardToken::Kind::Star; });
    if (firstStar == tokens.begin())
        return true;
    matcher.reset();
    MatcherSink sink{matcher, lower, firstStar - tokens.begin()};
    TextDecoder(mark.encoding).feed(firstChunk.sliced(mark.length), sink);
    return !matcher.failedForGood();
}

bool matchPattern(FileReader &file, char *buffer, qsizetype chunkSize, EncodingMark mark,
                  WildcardStreamMatcher &matcher, const SimpleLowerTable *lower)
{
    matcher.reset();
    MatcherSink sink{matcher, lower};
    TextDecoder decoder(mark.encoding);
    qsizetype markLeft = mark.length;
    while (!sink.decided) {
        const qsizetype got = file.read(buffer, chunkSize);
        if (got == 0) {
            decoder.finish(sink);
            break;
        }
        decoder.feed(QByteArrayView(buffer, got).sliced(markLeft), sink);
        markLeft = 0;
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
        if (auto pieces = piecesBetweenStars(pattern.tokens())) {
            pieces_ = std::move(*pieces);
        } else {
            pieces_.push_back(longestLiteralRun(pattern.tokens()));
            matcher_.emplace(std::move(pattern));
        }
    }
    qsizetype longestPiece = 0;
    for (const QByteArray &piece : pieces_) {
        longestPiece = std::max(longestPiece, piece.size());
        piecesAreUtf8_ = piecesAreUtf8_ && QByteArrayView(piece).isValidUtf8();
        piecesAreAscii_ = piecesAreAscii_ && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= 0; });
    }
    caselessRun_ = longestCaselessRun(pieces_);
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
    qsizetype firstChunk = file.read(buffer, chunkSize_);
    const EncodingMark mark = detectEncodingMark(QByteArrayView(buffer, std::min<qsizetype>(firstChunk, 3)));

    const Form form = formFor(mark.encoding, query_.ignoreCase, piecesAreUtf8_, piecesAreAscii_);
    if (form != Form::Raw && mark.encoding == TextEncoding::Utf8 && !caselessRun_.isEmpty()) {
        // A file without the run cannot match, and finding that out costs
        // no conversion; one with it is read again from the start.
        const SearchStream::Buffers buffers{buffer, buffer, chunkSize_};
        if (SearchStream(file, buffers, firstChunk, mark, Form::Raw, nullptr).skipPast(caselessRun_) < 0)
            return file.failed() ? ContentOutcome{} : ContentOutcome{true, 0};
        file = FileReader(fd, status.st_size);
        firstChunk = file.read(buffer, chunkSize_);
    }
    if (form != Form::Raw && textBuffer_.empty())
        textBuffer_.resize(keptBytes_ + MaxGrowth * chunkSize_ + HeldBackSlack);
    const SearchStream::Buffers buffers{buffer, form == Form::Raw ? buffer : textBuffer_.data(), chunkSize_};
    SearchStream stream(file, buffers, firstChunk, mark, form, lowerTable());

    qint64 found = 0;
    if (!query_.criteria) {
        found = findFirst(stream, pieces_.front());
    } else if (!matcher_) {
        found = matchPieces(stream, pieces_);
    } else if (startCanMatch({buffer, firstChunk}, mark, *matcher_, lowerTable())
               && stream.skipPast(pieces_.front()) >= 0) {
        // Only a file that has the pattern's longest literal run is worth
        // matching character by character, from the start again.
        FileReader fromStart(fd, status.st_size);
        found = matchPattern(fromStart, buffer, chunkSize_, mark, *matcher_, lowerTable());
        if (fromStart.failed())
            return {};
    }
    if (file.failed())
        return {};
    return {true, found};
}
