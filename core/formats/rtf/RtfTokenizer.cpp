#include "core/formats/rtf/RtfTokenizer.h"

#include "core/text/HexDigit.h"

#include <algorithm>

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool endsText(char c)
{
    return c == '\\' || c == '{' || c == '}' || isLineEnd(c);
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

RtfToken RtfTokenizer::next()
{
    while (pos_ < input_.size() && isLineEnd(input_[pos_]))
        ++pos_;
    if (pos_ >= input_.size())
        return {.kind = RtfToken::Kind::End, .offset = pos_};
    const qint64 start = pos_;
    switch (input_[pos_]) {
    case '{':
        ++pos_;
        return {.kind = RtfToken::Kind::GroupStart, .offset = start};
    case '}':
        ++pos_;
        return {.kind = RtfToken::Kind::GroupEnd, .offset = start};
    case '\\':
        return readEscape();
    default:
        return readText();
    }
}

RtfToken RtfTokenizer::readText()
{
    const qint64 start = pos_;
    const auto end = std::find_if(input_.begin() + start, input_.end(), endsText);
    pos_ = end - input_.begin();
    return {.kind = RtfToken::Kind::Text, .offset = start, .bytes = input_.sliced(start, pos_ - start)};
}

RtfToken RtfTokenizer::readEscape()
{
    const qint64 start = pos_++;
    if (pos_ >= input_.size()) {
        truncated_ = true;
        return {.kind = RtfToken::Kind::End, .offset = start};
    }
    const char c = input_[pos_];
    if (isLetter(c))
        return readControlWord(start);
    if (c == '\'')
        return readHexByte(start);
    ++pos_;
    // A backslash before a line end is a paragraph mark.
    return {.kind = RtfToken::Kind::ControlSymbol, .offset = start, .symbol = isLineEnd(c) ? '\n' : c};
}

RtfToken RtfTokenizer::readControlWord(qint64 start)
{
    const qint64 letters = pos_;
    while (pos_ < input_.size() && isLetter(input_[pos_]))
        ++pos_;
    RtfToken token{.kind = RtfToken::Kind::ControlWord, .offset = start};
    token.bytes = input_.sliced(letters, pos_ - letters);
    token.parameter = readParameter(&token.hasParameter);
    if (pos_ < input_.size() && input_[pos_] == ' ')
        ++pos_;
    if (token.bytes == "bin")
        readBinaryData(token);
    return token;
}

// Digits past what an int holds are read but leave the value at its limit.
int RtfTokenizer::readParameter(bool *hasParameter)
{
    const bool negative = pos_ + 1 < input_.size() && input_[pos_] == '-' && isDigit(input_[pos_ + 1]);
    if (negative)
        ++pos_;
    *hasParameter = pos_ < input_.size() && isDigit(input_[pos_]);
    qint64 value = 0;
    while (pos_ < input_.size() && isDigit(input_[pos_])) {
        value = std::min<qint64>(value * 10 + (input_[pos_] - '0'), maxParameter);
        ++pos_;
    }
    return int(negative ? -value : value);
}

void RtfTokenizer::readBinaryData(RtfToken &token)
{
    token.kind = RtfToken::Kind::Binary;
    const qint64 claimed = token.hasParameter ? std::max(token.parameter, 0) : 0;
    const qint64 available = input_.size() - pos_;
    if (claimed > available)
        truncated_ = true;
    const qint64 length = std::min(claimed, available);
    token.bytes = input_.sliced(pos_, length);
    pos_ += length;
}

// A \' without two hex digits after it is a symbol of its own, and what
// follows is read again as usual.
RtfToken RtfTokenizer::readHexByte(qint64 start)
{
    ++pos_;
    if (input_.size() - pos_ < 2) {
        truncated_ = true;
        pos_ = input_.size();
        return {.kind = RtfToken::Kind::End, .offset = start};
    }
    const int high = hexDigitValue(input_[pos_]);
    const int low = hexDigitValue(input_[pos_ + 1]);
    if (high < 0 || low < 0)
        return {.kind = RtfToken::Kind::ControlSymbol, .offset = start, .symbol = '\''};
    pos_ += 2;
    return {.kind = RtfToken::Kind::HexByte, .offset = start, .byte = uchar(high << 4 | low)};
}
