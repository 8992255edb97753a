#pragma once

#include "core/ResultText.h"

#include <QStringView>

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
// Negative or positive as naturalCompare orders the names; zero where the
// prefixes cannot tell and the names must be compared.
int comparePrefixes(NamePrefix a, NamePrefix b);

// Negative, zero or positive as row a comes before, with or after row b
// when the list is ordered ascending by `column`.
int compareRows(const ResultRowView &a, const ResultRowView &b, int column);

} // namespace ResultOrder
