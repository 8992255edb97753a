#include "core/criteria/NumberText.h"

#include "core/text/HexDigit.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isSkippedBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text without the blanks that the reading skips, as ASCII; any
// non-ASCII character ends the readable part.
std::string readableChars(QStringView text)
{
    std::string chars;
    chars.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (isSkippedBlank(c))
            continue;
        if (c.unicode() > 0x7f)
            break;
        chars.push_back(char(c.unicode()));
    }
    return chars;
}

double readRadixWhole(const std::string &chars, size_t from, int radix)
{
    double value = 0;
    for (size_t i = from; i < chars.size(); ++i) {
        const int digit = hexDigitValue(chars[i]);
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    return value;
}

size_t skipDigits(const std::string &chars, size_t i)
{
    while (i < chars.size() && chars[i] >= '0' && chars[i] <= '9')
        ++i;
    return i;
}

// Length of the longest prefix of chars (from `from`) that forms a decimal
// number: digits, an optional point with digits, an optional exponent.
size_t decimalLength(const std::string &chars, size_t from)
{
    size_t i = skipDigits(chars, from);
    const bool hasIntegerDigits = i > from;
    bool hasFractionDigits = false;
    if (i < chars.size() && chars[i] == '.') {
        const size_t fractionEnd = skipDigits(chars, i + 1);
        hasFractionDigits = fractionEnd > i + 1;
        i = fractionEnd;
    }
    if (!hasIntegerDigits && !hasFractionDigits)
        return 0;
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E' || chars[i] == 'd' || chars[i] == 'D')) {
        size_t exponent = i + 1;
        if (exponent < chars.size() && (chars[exponent] == '+' || chars[exponent] == '-'))
            ++exponent;
        const size_t exponentEnd = skipDigits(chars, exponent);
        if (exponentEnd > exponent)
            i = exponentEnd;
    }
    return i - from;
}

double parseDecimal(std::string number)
{
    for (char &c : number) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit: decide by
        // the exponent's sign whether it overflowed or underflowed.
        const bool tiny = number.find("e-") != std::string::npos;
        return tiny ? 0.0 : HUGE_VAL;
    }
    return value;
}

} // namespace

double readLeadingNumber(QStringView text)
{
    const std::string chars = readableChars(text);
    if (chars.size() >= 2 && chars[0] == '&') {
        if (chars[1] == 'h' || chars[1] == 'H')
            return readRadixWhole(chars, 2, 16);
        if (chars[1] == 'o' || chars[1] == 'O')
            return readRadixWhole(chars, 2, 8);
        return 0;
    }
    size_t start = 0;
    bool negative = false;
    if (!chars.empty() && (chars[0] == '+' || chars[0] == '-')) {
        negative = chars[0] == '-';
        start = 1;
    }
    const size_t length = decimalLength(chars, start);
    if (length == 0)
        return 0;
    const double magnitude = parseDecimal(chars.substr(start, length));
    return negative ? -magnitude : magnitude;
}
