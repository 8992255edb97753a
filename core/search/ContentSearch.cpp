/*
 * Compiles a ContentQuery into byte pieces in the normalised UTF-8 form, noting whether they are
 * valid UTF-8 and pure ASCII, and sizes the read buffer to hold a chunk plus the longest piece.
 * test reads the first chunk, detects the byte order mark and picks a TextForm. It then tries the
 * anchored search, then the raw caseless-run prefilter, and finally the matchers over a
 * SearchStream. Each stage that cannot decide restarts the file and reads the first chunk again,
 * so the next stage sees the file's first bytes in the buffer.
 */
#include "core/search/ContentSearch.h"

#include "core/search/ContentMatchers.h"
#include "core/search/LongestRun.h"
#include "core/search/SearchStream.h"
#include "core/text/CodePoints.h"

#include <algorithm>
#include <utility>

namespace {

void appendUtf8(QByteArray &bytes, char32_t c)
{
    char encoded[4];
    // writeUtf8 returns the end of what it wrote, so the difference is the sequence's length, at
    // most four bytes.
    bytes.append(encoded, writeUtf8(c, encoded) - encoded);
}

QByteArray normalisedBytes(QStringView text)
{
    QByteArray bytes;
    // Each decoded character is written as UTF-8, the form a Normalised stream produces, so a
    // piece and converted text compare byte for byte.
    forEachCharacter(text, [&bytes](char32_t c) { appendUtf8(bytes, c); });
    return bytes;
}

// The literal text between the stars of a pattern, or nothing when the
// pattern has another kind of wildcard.
std::optional<std::vector<QByteArray>> piecesBetweenStars(const std::vector<WildcardToken> &tokens)
{
    // Starts with one empty piece for the text before the first star, and each star opens another:
    // "ab*c" gives {"ab", "c"}, "*" gives {"", ""}, and "" gives {""}.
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
            // Strictly longer only, so the first of equally long runs is kept; lengths are in
            // UTF-8 bytes.
            if (run.size() > longest.size())
                longest = run;
        } else {
            // Any other token, a star included, ends the run: "ab?cde" gives "cde".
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
    constexpr qsizetype shortestWorthIt = 3;
    const auto isCaseless = [](char c) { return c >= 0 && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'); };
    QByteArrayView longest;
    for (const QByteArray &piece : pieces) {
        const QByteArrayView run = longestRun(piece, isCaseless);
        if (run.size() > longest.size())
            longest = run;
    }
    // A run shorter than three bytes comes back empty, which turns the prefilter in test off.
    // Pieces {"ab 12", "x-y"} give " 12".
    return longest.size() >= shortestWorthIt ? longest.toByteArray() : QByteArray();
}

TextForm formFor(TextEncoding encoding, bool ignoreCase, bool piecesAreUtf8, bool piecesAreAscii)
{
    // Text that is not UTF-8 is always decoded. Ignoring case needs ASCII pieces to fold bytes in
    // place, and case-sensitive needs pieces that are valid UTF-8 to search raw bytes.
    if (encoding != TextEncoding::Utf8)
        return TextForm::Normalised;
    if (ignoreCase)
        return piecesAreAscii ? TextForm::AsciiFolded : TextForm::Normalised;
    return piecesAreUtf8 ? TextForm::Raw : TextForm::Normalised;
}

} // namespace

ContentSearch::ContentSearch(ContentQuery query, qsizetype chunkSize)
    : query_(std::move(query))
    , chunkSize_(std::max<qsizetype>(chunkSize, 4))
{
    if (query_.ignoreCase)
        lower_ = &SimpleLowerTable::shared();
    if (!query_.criteria) {
        // To find text, there is one piece: the whole text.
        pieces_.push_back(normalisedBytes(query_.text));
    } else {
        WildcardPattern pattern(query_.text);
        if (auto pieces = piecesBetweenStars(pattern.tokens())) {
            pieces_ = std::move(*pieces);
        } else {
            // The longest literal run only screens files, and matcher_ decides the match; the
            // tokens are read before the pattern is moved away.
            pieces_.push_back(longestLiteralRun(pattern.tokens()));
            matcher_.emplace(std::move(pattern));
        }
    }
    qsizetype longestPiece = 0;
    for (const QByteArray &piece : pieces_) {
        longestPiece = std::max(longestPiece, piece.size());
        // Both flags start true and only ever drop, so one piece that fails clears them. An empty
        // piece keeps both.
        piecesAreUtf8_ = piecesAreUtf8_ && QByteArrayView(piece).isValidUtf8();
        piecesAreAscii_ = piecesAreAscii_ && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= 0; });
    }
    caselessRun_ = longestCaselessRun(pieces_);
    if (lower_ && !query_.criteria)
        anchored_ = AnchoredSearch::forNeedle(pieces_.front(), *lower_);
    // In Raw form the read buffer is also the window, which keeps up to a piece's length from the
    // last chunk before reading a whole chunk after it.
    readBuffer_.resize(chunkSize_ + longestPiece);
    // Sizes the converted-text buffer in buffersFor.
    keptBytes_ = longestPiece;
}

ContentOutcome ContentSearch::test(ByteSource &file)
{
    using namespace ContentMatchers;
    char *const buffer = readBuffer_.data();
    qsizetype firstChunk = file.read(buffer, chunkSize_);
    // The mark is detected from at most the first three bytes, fewer when the file is shorter.
    const EncodingMark mark = detectEncodingMark(QByteArrayView(buffer, std::min<qsizetype>(firstChunk, 3)));

    const TextForm form = formFor(mark.encoding, query_.ignoreCase, piecesAreUtf8_, piecesAreAscii_);
    // When the anchored search cannot tell, testAnchored has rewound the file and refilled
    // `firstChunk`.
    if (anchored_ && mark.encoding == TextEncoding::Utf8) {
        if (const std::optional<ContentOutcome> outcome = testAnchored(file, firstChunk, mark))
            return *outcome;
    }
    // Raw form already searches the file's own bytes, so the prefilter would only add a pass
    // there.
    if (form != TextForm::Raw && mark.encoding == TextEncoding::Utf8 && !caselessRun_.isEmpty()) {
        // A file without the run cannot match, and finding that out costs
        // no conversion; one with it is read again from the start.
        const SearchStream::Buffers buffers{buffer, buffer, chunkSize_};
        if (SearchStream(file, buffers, firstChunk, mark, TextForm::Raw, nullptr).skipPast(caselessRun_) < 0)
            return file.failed() ? ContentOutcome{} : ContentOutcome{true, 0};
        file.restart();
        firstChunk = file.read(buffer, chunkSize_);
    }
    // May allocate textBuffer_ the first time a converting form is needed.
    SearchStream stream(file, buffersFor(form), firstChunk, mark, form, lowerTable());

    qint64 found = 0;
    if (!query_.criteria) {
        found = findFirst(stream, pieces_.front());
    } else if (!matcher_) {
        found = matchPieces(stream, pieces_);
    } else if (startCanMatch({buffer, firstChunk}, mark, *matcher_, lowerTable())
               && stream.skipPast(pieces_.front()) >= 0) {
        // Only a file that has the pattern's longest literal run is worth
        // matching character by character, from the start again.
        const bool failedBefore = file.failed();
        file.restart();
        found = matchPattern(file, buffer, chunkSize_, mark, *matcher_, lowerTable());
        if (failedBefore)
            return {};
    }
    // Any failed read discards what was found.
    if (file.failed())
        return {};
    return {true, found};
}

void ContentSearch::forEachOccurrence(ByteSource &file, const std::function<bool(qint64)> &found)
{
    if (query_.criteria)
        return;
    // No anchored search or prefilter here: every occurrence must be reported, so the stream runs
    // over the whole file.
    const qsizetype firstChunk = file.read(readBuffer_.data(), chunkSize_);
    const EncodingMark mark =
        detectEncodingMark(QByteArrayView(readBuffer_.data(), std::min<qsizetype>(firstChunk, 3)));
    const TextForm form = formFor(mark.encoding, query_.ignoreCase, piecesAreUtf8_, piecesAreAscii_);
    SearchStream stream(file, buffersFor(form), firstChunk, mark, form, lowerTable());
    ContentMatchers::forEachOccurrence(stream, pieces_.front(), found);
}

SearchStream::Buffers ContentSearch::buffersFor(TextForm form)
{
    // Raw form needs no second buffer, as the window is the read buffer.
    if (form == TextForm::Raw)
        return {readBuffer_.data(), readBuffer_.data(), chunkSize_};
    // Made once and reused for every file: room for the kept bytes, the converter's most growth of
    // one chunk, and its slack.
    if (textBuffer_.empty())
        textBuffer_.resize(keptBytes_ + TextConverter::maxGrowth * chunkSize_ + TextConverter::heldBackSlack);
    return {readBuffer_.data(), textBuffer_.data(), chunkSize_};
}

std::optional<ContentOutcome> ContentSearch::testAnchored(ByteSource &file, qsizetype &firstChunk, EncodingMark mark)
{
    char *const buffer = readBuffer_.data();
    SearchStream stream(file, {buffer, buffer, chunkSize_}, firstChunk, mark, TextForm::Raw, nullptr);
    // A value means the anchored search decided, but a failed read still turns it into unreadable.
    if (const std::optional<qint64> found = anchored_->findFirst(stream, file, mark.length))
        return file.failed() ? ContentOutcome{} : ContentOutcome{true, *found};
    // Rewinds and rereads so the caller finds the buffer and `firstChunk` as they were before the
    // anchored pass.
    file.restart();
    firstChunk = file.read(buffer, chunkSize_);
    return std::nullopt;
}
