#pragma once

#include "core/results/ResultText.h"

#include <QStringView>

#include <bit>
#include <optional>
#include <utility>

// How the result list orders its rows: each column by what it means.
namespace ResultOrder {

// Names in natural order ignoring letter case: runs of digits compare as
// numbers ("file9" before "file10"); texts equal but for case or leading
// zeros fall back to a plain comparison so the order is total.
int naturalCompare(QStringView a, QStringView b);

// The first characters of a name as naturalCompare reads them, packed in
// two numbers: most pairs of names are ordered by their prefixes alone,
// without reading the names from wherever they are kept.
struct NamePrefix {
    quint64 high = 0;
    quint64 low = 0;
};
NamePrefix namePrefix(QStringView name);

// Negative or positive as naturalCompare orders the names, zero where the
// prefixes show the names are the same; nothing where the prefixes cannot
// tell and the names must be compared. Inline: a sort asks it millions of
// times.
inline std::optional<int> comparePrefixes(NamePrefix a, NamePrefix b)
{
    const bool highDiffers = a.high != b.high;
    const quint64 wordA = highDiffers ? a.high : a.low;
    const quint64 wordB = highDiffers ? b.high : b.low;
    const quint64 differing = wordA ^ wordB;
    if (differing == 0)
        return (a.low & 0xFF) == 1 ? std::optional<int>(0) : std::nullopt;
    // The bytes before the first differing one are equal, so the codes
    // there are the same ones; a 0 starts no code.
    const int shift = 56 - std::countl_zero(differing) / 8 * 8;
    const auto byteA = quint8(wordA >> shift), byteB = quint8(wordB >> shift);
    if (byteA == 0 || byteB == 0)
        return std::nullopt;
    return byteA < byteB ? -1 : 1;
}

// A row as a sort by name reads it: its name's prefix and the name (kept
// elsewhere, for as long as the sort), and the row's number, which orders
// rows of equal names as they were found.
struct NamedRow {
    NamePrefix prefix;
    const char16_t *name;
    quint32 nameLength;
    quint32 row;

    QStringView nameView() const { return QStringView(name, qsizetype(nameLength)); }
};

// Whether row a comes before row b, given how their keys compare
// (negative, zero or positive) in ascending order: equal keys keep the
// order in which the rows were found, ascending or descending.
inline bool comesFirst(int byKey, bool descending, quint32 rowA, quint32 rowB)
{
    if (descending)
        byKey = -byKey;
    return byKey != 0 ? byKey < 0 : rowA < rowB;
}

// How naturalCompare orders the names of two rows, by their prefixes where
// those tell: `names()` reads the two names only where they do not.
template <typename ReadNames>
int compareNames(const NamePrefix &a, const NamePrefix &b, ReadNames &&names)
{
    if (const std::optional<int> byPrefix = comparePrefixes(a, b))
        return *byPrefix;
    const auto [nameA, nameB] = names();
    return naturalCompare(nameA, nameB);
}

inline bool comesBeforeByName(const NamedRow &a, const NamedRow &b, bool descending)
{
    const int byName = compareNames(a.prefix, b.prefix, [&] { return std::pair(a.nameView(), b.nameView()); });
    return comesFirst(byName, descending, a.row, b.row);
}

// Negative, zero or positive as row a comes before, with or after row b
// when the list is ordered ascending by `column`.
int compareRows(const ResultRowView &a, const ResultRowView &b, int column);

} // namespace ResultOrder
