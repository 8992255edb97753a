/*
 * Cuts RTF bytes into tokens from a window of the input, which fill renews as reading goes on.
 * next fills first, then hands out any outstanding \bin data, skips line ends, and dispatches on
 * the first byte to group marks, readEscape or readText. Offsets are window positions plus
 * windowStart_, so they count from the start of the whole input even after the window moves.
 * Escapes become control words (through readParameter and, for bin, readBinaryData), \'hh bytes or
 * control symbols. Running out of input inside one sets truncated_.
 */
#include "core/formats/rtf/RtfTokenizer.h"

#include "core/text/HexDigit.h"

#include <algorithm>
#include <array>

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Text runs until one of these; a table keeps the scan of long text quick.
constexpr std::array<bool, 256> textEnds = [] {
    std::array<bool, 256> ends{};
    for (const char c : {'\\', '{', '}', '\r', '\n'})
        ends[uchar(c)] = true;
    return ends;
}();

bool endsText(char c)
{
    return textEnds[uchar(c)];
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

RtfTokenizer::RtfTokenizer(ChunkReader read)
    : read_(std::move(read))
{
    // Fills the first chunk, so startsAsRtf can look at the start before any token is read.
    fill();
}

bool RtfTokenizer::startsAsRtf()
{
    // Answers only while the window still begins at the start of the input.
    return windowStart_ == 0 && input_.startsWith("{\\rtf");
}

RtfToken RtfTokenizer::next()
{
    // Called before each token, so a control word or \'hh has lookahead bytes to be read whole.
    fill();
    // Leftover \bin data comes before anything else, as it may hold any byte.
    if (binaryLeft_ > 0)
        return readMoreBinaryData();
    while (pos_ < input_.size() && isLineEnd(input_[pos_])) {
        ++pos_;
        // Fills again inside the loop, as a long stretch of line ends could drain the window.
        fill();
    }
    if (pos_ >= input_.size())
        return {.kind = RtfToken::Kind::End, .offset = offsetOf(pos_)};
    const qsizetype start = pos_;
    switch (input_[pos_]) {
    case '{':
        ++pos_;
        return {.kind = RtfToken::Kind::GroupStart, .offset = offsetOf(start)};
    case '}':
        ++pos_;
        return {.kind = RtfToken::Kind::GroupEnd, .offset = offsetOf(start)};
    case '\\':
        return readEscape();
    default:
        return readText();
    }
}

// Keeps `lookahead` bytes ahead while the reader has them: what is left of
// the window goes into a new buffer, filled up to a chunk more.
void RtfTokenizer::fill()
{
    // Nothing happens for in-memory input or when enough is left. Otherwise the unread tail goes
    // to the front of a buffer of kept + chunkBytes bytes: 100 unread bytes give 1048676.
    if (!read_ || input_.size() - pos_ >= lookahead)
        return;
    const qsizetype kept = input_.size() - pos_;
    QByteArray next(kept + chunkBytes, Qt::Uninitialized);
    std::copy_n(input_.data() + pos_, kept, next.data());
    // windowStart_ absorbs what was consumed, so offsetOf stays right once pos_ restarts at 0.
    windowStart_ += pos_;
    pos_ = 0;
    qsizetype filled = kept;
    while (filled < next.size()) {
        // Each result is clamped to the room left; 0, or a negative count, ends the input for
        // good.
        const qsizetype got = std::clamp<qsizetype>(read_(next.data() + filled, next.size() - filled), 0,
                                                    next.size() - filled);
        if (got == 0) {
            read_ = nullptr;
            break;
        }
        filled += got;
    }
    next.truncate(filled);
    // input_ now points into the new buffer; views that earlier tokens took of the old one no
    // longer hold.
    buffer_ = std::move(next);
    input_ = buffer_;
}

RtfToken RtfTokenizer::readText()
{
    const qsizetype start = pos_;
    // Text runs to the next backslash, brace or line end, or to the end of the window, so long
    // text comes as several Text tokens.
    const auto end = std::find_if(input_.begin() + start, input_.end(), endsText);
    pos_ = end - input_.begin();
    return {.kind = RtfToken::Kind::Text, .offset = offsetOf(start), .bytes = input_.sliced(start, pos_ - start)};
}

RtfToken RtfTokenizer::readEscape()
{
    const qsizetype start = pos_++;
    // A backslash as the last byte ends the input, which is marked truncated.
    if (pos_ >= input_.size()) {
        truncated_ = true;
        return {.kind = RtfToken::Kind::End, .offset = offsetOf(start)};
    }
    const char c = input_[pos_];
    if (isLetter(c))
        return readControlWord(start);
    if (c == '\'')
        return readHexByte(start);
    ++pos_;
    // A backslash before a line end is a paragraph mark.
    return {.kind = RtfToken::Kind::ControlSymbol, .offset = offsetOf(start), .symbol = isLineEnd(c) ? '\n' : c};
}

RtfToken RtfTokenizer::readControlWord(qsizetype start)
{
    // Letters run to the first non-letter or to the end of the window.
    const qsizetype letters = pos_;
    while (pos_ < input_.size() && isLetter(input_[pos_]))
        ++pos_;
    RtfToken token{.kind = RtfToken::Kind::ControlWord, .offset = offsetOf(start)};
    token.bytes = input_.sliced(letters, pos_ - letters);
    token.parameter = readParameter(&token.hasParameter);
    // Only one space is the delimiter; any more are text.
    if (pos_ < input_.size() && input_[pos_] == ' ')
        ++pos_;
    // The data of \bin starts right after the optional space.
    if (token.bytes == "bin")
        readBinaryData(token);
    return token;
}

// Digits past what an int holds are read but leave the value at its limit.
int RtfTokenizer::readParameter(bool *hasParameter)
{
    // A minus counts only with a digit after it: \li-5 gives -5, while \li- gives no parameter.
    const bool negative = pos_ + 1 < input_.size() && input_[pos_] == '-' && isDigit(input_[pos_ + 1]);
    if (negative)
        ++pos_;
    *hasParameter = pos_ < input_.size() && isDigit(input_[pos_]);
    qint64 value = 0;
    while (pos_ < input_.size() && isDigit(input_[pos_])) {
        // The value stops at maxParameter, yet the extra digits are still consumed: 99999999999
        // yields 2147483647.
        value = std::min<qint64>(value * 10 + (input_[pos_] - '0'), maxParameter);
        ++pos_;
    }
    return int(negative ? -value : value);
}

void RtfTokenizer::readBinaryData(RtfToken &token)
{
    token.kind = RtfToken::Kind::Binary;
    // A missing or negative count means no data.
    const qint64 claimed = token.hasParameter ? std::max(token.parameter, 0) : 0;
    // Only what the window holds is sliced now; readMoreBinaryData delivers the rest. \bin5000
    // with 3000 bytes in the window leaves binaryLeft_ at 2000.
    const qint64 length = std::min<qint64>(claimed, input_.size() - pos_);
    token.bytes = input_.sliced(pos_, length);
    pos_ += length;
    binaryLeft_ = claimed - length;
    // With no more input to read, the missing bytes are given up and the input is marked
    // truncated.
    if (binaryLeft_ > 0 && !read_) {
        truncated_ = true;
        binaryLeft_ = 0;
    }
}

RtfToken RtfTokenizer::readMoreBinaryData()
{
    RtfToken token{.kind = RtfToken::Kind::Binary, .offset = offsetOf(pos_)};
    const qint64 length = std::min<qint64>(binaryLeft_, input_.size() - pos_);
    token.bytes = input_.sliced(pos_, length);
    pos_ += length;
    binaryLeft_ -= length;
    if (binaryLeft_ > 0 && !read_) {
        truncated_ = true;
        binaryLeft_ = 0;
    }
    return token;
}

// A \' without two hex digits after it is a symbol of its own, and what
// follows is read again as usual.
RtfToken RtfTokenizer::readHexByte(qsizetype start)
{
    ++pos_;
    // With fewer than two bytes after \' at the end of the input, the rest is skipped and the
    // token ends the input.
    if (input_.size() - pos_ < 2) {
        truncated_ = true;
        pos_ = input_.size();
        return {.kind = RtfToken::Kind::End, .offset = offsetOf(start)};
    }
    const int high = hexDigitValue(input_[pos_]);
    const int low = hexDigitValue(input_[pos_ + 1]);
    // On a non-hex digit, pos_ stays just after the quote, so those bytes are read again as
    // ordinary input.
    if (high < 0 || low < 0)
        return {.kind = RtfToken::Kind::ControlSymbol, .offset = offsetOf(start), .symbol = '\''};
    pos_ += 2;
    // \'e9 gives byte 0xe9.
    return {.kind = RtfToken::Kind::HexByte, .offset = offsetOf(start), .byte = uchar(high << 4 | low)};
}
