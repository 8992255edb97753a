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
NamePrefix namePrefix(QStringView name)
{
    constexpr qsizetype longestNumber = 8;
    constexpr quint32 nameEnd = 1;
    PrefixWriter writer;
    qsizetype i = 0;
    while (i < name.size() && !writer.full()) {
        const char16_t unit = name[i].unicode();
        if (QChar::isSurrogate(unit))
            return writer.prefix();
        if (!isDigit(unit)) {
            putUnit(writer, QChar::toCaseFolded(unit));
            ++i;
            continue;
        }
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
    if (i == name.size())
        writer.put(nameEnd);
    return writer.prefix();
}

int comparePrefixes(NamePrefix a, NamePrefix b)
{
    const bool highDiffers = a.high != b.high;
    const quint64 wordA = highDiffers ? a.high : a.low;
    const quint64 wordB = highDiffers ? b.high : b.low;
    const quint64 differing = wordA ^ wordB;
    if (differing == 0)
        return 0;
    // The bytes before the first differing one are equal, so the codes
    // there are the same ones.
    const int shift = 56 - std::countl_zero(differing) / 8 * 8;
    const auto byteA = quint8(wordA >> shift), byteB = quint8(wordB >> shift);
    if (byteA == 0 || byteB == 0)
        return 0;
    return byteA < byteB ? -1 : 1;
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
