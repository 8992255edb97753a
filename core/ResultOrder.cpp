#include "core/ResultOrder.h"

#include "core/CodePoints.h"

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

// Four folded UTF-16 units, the first in the highest 16 bits. A unit is
// usable up to the first digit (numbers compare by value) or surrogate
// (folded as a pair) or the name's end; from there on the units are 0,
// which no folded character is.
NamePrefix namePrefix(QStringView name)
{
    constexpr int prefixUnits = 4;
    NamePrefix prefix = 0;
    for (int i = 0; i < prefixUnits && i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (isDigit(unit) || QChar::isSurrogate(unit))
            break;
        prefix |= NamePrefix(QChar::toCaseFolded(unit)) << (48 - 16 * i);
    }
    return prefix;
}

int comparePrefixes(NamePrefix a, NamePrefix b)
{
    const NamePrefix differing = a ^ b;
    if (differing == 0)
        return 0;
    // The units before the first differing one are equal, so usable in both.
    const int shift = 48 - std::countl_zero(differing) / 16 * 16;
    const auto unitA = char16_t(a >> shift), unitB = char16_t(b >> shift);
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
