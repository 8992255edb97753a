#include "core/results/ResultOrder.h"

#include "core/text/CodePoints.h"

namespace ResultOrder {

namespace {

constexpr quint64 wholeName = 1;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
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

// The bytes of a name prefix as they are written, up to its sixteen; the
// rest stays 0.
class PrefixWriter {
public:
    bool full() const { return used_ == size; }
    void put(quint32 byte)
    {
        if (full())
            return;
        quint64 &word = used_ < size / 2 ? prefix_.high : prefix_.low;
        word |= quint64(byte & 0xFF) << (56 - 8 * (used_ % (size / 2)));
        ++used_;
    }
    // `count` bytes of `value`, the highest first.
    void putValue(quint32 value, int count)
    {
        for (int byte = count - 1; byte >= 0; --byte)
            put(value >> (8 * byte));
    }
    // The last byte says whether the prefix holds the whole name exactly
    // (1); where it does not, a 1 there, as code, is left to the names.
    void markWhole(bool whole)
    {
        const quint64 last = prefix_.low & 0xFF;
        if (whole || last == wholeName)
            prefix_.low = (prefix_.low & ~quint64(0xFF)) | (whole ? wholeName : 0);
    }
    NamePrefix prefix() const { return prefix_; }

private:
    static constexpr int size = 16;
    NamePrefix prefix_;
    int used_ = 0;
};

// A folded UTF-16 unit in one byte (ASCII), two (below U+4000) or three
// bytes, the first byte telling which: codes compare as the units do, and
// none is the start of another.
void putUnit(PrefixWriter &writer, char16_t unit)
{
    if (unit < 0x80) {
        writer.put(unit);
    } else if (unit < 0x4000) {
        writer.put(0x80u | quint32(unit >> 8));
        writer.put(unit);
    } else {
        writer.put(0xC0u | quint32(unit >> 14));
        writer.put(quint32(unit >> 8) & 0x3Fu);
        writer.put(unit);
    }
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
    // Names found many times over (README, __init__.py) are compared whole
    // at once.
    if (a == b)
        return 0;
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
            const char16_t la = asciiLower(ca);
            const char16_t lb = asciiLower(cb);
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

// Sixteen bytes, the first in the highest bits of `high`: each character
// folded, in a code that keeps the order of the units (putUnit), and each
// run of digits as a byte in the band of the digits that gives its length
// without leading zeros, so that it compares against other characters as a
// digit does and shorter numbers come first, then its value in two, three
// or four bytes by that length, so that numbers of one length compare by
// value. The name's end, which comes before any character, is a 1 (U+0001
// is too, but equal bytes only ever send the names to be compared). A
// surrogate (folded as a pair) or a number of nine digits or more (its
// length no longer fits the band) leaves the rest 0, which starts no code:
// a 0 where the prefixes first differ leaves the order to the names.
// The last byte is 1 only where the code holds the whole name and reads
// back to it alone (see markWhole): nothing folded, no leading zero left
// out, no U+0001 that could be taken for the end. Two such prefixes that
// are equal are one name, which is what most ties in a large tree are
// (README, __init__.py).
NamePrefix namePrefix(QStringView name)
{
    constexpr qsizetype longestNumber = 8;
    constexpr quint32 nameEnd = 1;
    PrefixWriter writer;
    bool exact = true;
    qsizetype i = 0;
    while (i < name.size() && !writer.full()) {
        const char16_t unit = name[i].unicode();
        if (QChar::isSurrogate(unit))
            return writer.prefix();
        if (!isDigit(unit)) {
            const char16_t folded = unit < 0x80 ? asciiLower(unit) : char16_t(QChar::toCaseFolded(unit));
            exact = exact && folded == unit && unit != nameEnd;
            putUnit(writer, folded);
            ++i;
            continue;
        }
        exact = exact && unit != u'0';
        while (i < name.size() && name[i] == u'0')
            ++i;
        const qsizetype digits = i;
        quint32 value = 0;
        for (; i < name.size() && isDigit(name[i].unicode()) && i - digits <= longestNumber; ++i)
            value = value * 10 + quint32(name[i].unicode() - u'0');
        const qsizetype length = i - digits;
        if (length > longestNumber)
            return writer.prefix();
        writer.put(u'0' + quint32(length));
        writer.putValue(value, length <= 4 ? 2 : (length <= 7 ? 3 : 4));
    }
    const bool ended = i == name.size() && !writer.full();
    if (ended)
        writer.put(nameEnd);
    writer.markWhole(ended && exact);
    return writer.prefix();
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
