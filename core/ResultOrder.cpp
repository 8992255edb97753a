#include "core/ResultOrder.h"

#include "core/CodePoints.h"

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
