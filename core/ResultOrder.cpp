#include "core/ResultOrder.h"

#include "core/CodePoints.h"

#include <array>
#include <bit>

namespace ResultOrder {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The character at `i`, case-folded; `i` moves past it.
char32_t foldedAt(QStringView text, qsizetype &i)
{
    const CodePoint c = codePointAt(text, i);
    i += c.units;
    return QChar::toCaseFolded(c.code);
}

// Compares the digit runs starting at ia and ib by value and advances past
// them.
int compareNumbers(QStringView a, qsizetype &ia, QStringView b, qsizetype &ib)
{
    while (ia < a.size() && a[ia] == u'0')
        ++ia;
    while (ib < b.size() && b[ib] == u'0')
        ++ib;
    const qsizetype startA = ia, startB = ib;
    while (ia < a.size() && isDigit(a[ia].unicode()))
        ++ia;
    while (ib < b.size() && isDigit(b[ib].unicode()))
        ++ib;
    const qsizetype lengthA = ia - startA, lengthB = ib - startB;
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    return a.sliced(startA, lengthA).compare(b.sliced(startB, lengthB));
}

constexpr int prefixUnits = 8;
using PrefixUnits = std::array<char16_t, prefixUnits>;

NamePrefix packed(const PrefixUnits &units)
{
    NamePrefix prefix;
    for (int unit = 0; unit < prefixUnits / 2; ++unit) {
        prefix.high |= quint64(units[unit]) << (48 - 16 * unit);
        prefix.low |= quint64(units[unit + prefixUnits / 2]) << (48 - 16 * unit);
    }
    return prefix;
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareFindings(const ResultRowView &a, const ResultRowView &b)
{
    if (a.finding != b.finding)
        return threeWay(int(a.finding), int(b.finding));
    return threeWay(a.position, b.position);
}

} // namespace

int naturalCompare(QStringView a, QStringView b)
{
    qsizetype ia = 0, ib = 0;
    while (ia < a.size() && ib < b.size()) {
        const char16_t ca = a[ia].unicode();
        const char16_t cb = b[ib].unicode();
        if (isDigit(ca) && isDigit(cb)) {
            if (const int byNumber = compareNumbers(a, ia, b, ib))
                return byNumber;
            continue;
        }
        // Most names are ASCII: compare those without the Unicode tables.
        if (ca < 0x80 && cb < 0x80) {
            const char16_t la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const char16_t lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (la != lb)
                return la < lb ? -1 : 1;
            ++ia;
            ++ib;
            continue;
        }
        const char32_t fa = foldedAt(a, ia);
        const char32_t fb = foldedAt(b, ib);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (ia < a.size() || ib < b.size())
        return ia < a.size() ? 1 : -1;
    return a.compare(b);
}

// Eight 16-bit units, the first in the highest bits of `high`: each
// character folded, and each run of digits as a unit in the band of the
// digits that gives its length without leading zeros, then those digits, so
// that numbers compare by value and against other characters as a digit
// does. The name's end, which comes before any character, is a 1 (U+0001
// would be too, but equal units only ever send the names to be compared). A
// surrogate (folded as a pair) or a number of nine digits or more (its
// length no longer fits the band) leaves the rest 0, which no folded
// character is.
NamePrefix namePrefix(QStringView name)
{
    constexpr qsizetype longestNumber = 8;
    constexpr char16_t nameEnd = 1;
    PrefixUnits units{};
    int used = 0;
    qsizetype i = 0;
    while (i < name.size() && used < prefixUnits) {
        const char16_t unit = name[i].unicode();
        if (QChar::isSurrogate(unit))
            return packed(units);
        if (!isDigit(unit)) {
            units[used++] = QChar::toCaseFolded(unit);
            ++i;
            continue;
        }
        while (i < name.size() && name[i] == u'0')
            ++i;
        const qsizetype digits = i;
        while (i < name.size() && isDigit(name[i].unicode()))
            ++i;
        if (i - digits > longestNumber)
            return packed(units);
        units[used++] = char16_t(u'0' + (i - digits));
        for (qsizetype d = digits; d < i && used < prefixUnits; ++d)
            units[used++] = name[d].unicode();
    }
    if (i == name.size() && used < prefixUnits)
        units[used] = nameEnd;
    return packed(units);
}

int comparePrefixes(NamePrefix a, NamePrefix b)
{
    const bool highDiffers = a.high != b.high;
    const quint64 wordA = highDiffers ? a.high : a.low;
    const quint64 wordB = highDiffers ? b.high : b.low;
    const quint64 differing = wordA ^ wordB;
    if (differing == 0)
        return 0;
    // The units before the first differing one are equal, so usable in both.
    const int shift = 48 - std::countl_zero(differing) / 16 * 16;
    const auto unitA = char16_t(wordA >> shift), unitB = char16_t(wordB >> shift);
    if (unitA == 0 || unitB == 0)
        return 0;
    return unitA < unitB ? -1 : 1;
}

int compareRows(const ResultRowView &a, const ResultRowView &b, int column)
{
    switch (column) {
    case ResultText::Name:
        return naturalCompare(a.name, b.name);
    case ResultText::InFolder:
        return naturalCompare(a.folder, b.folder);
    case ResultText::SizeKb:
        return threeWay(a.size, b.size);
    case ResultText::DateTime:
        return threeWay(a.modifiedMs, b.modifiedMs);
    case ResultText::Result:
        return compareFindings(a, b);
    default:
        return 0;
    }
}

} // namespace ResultOrder
