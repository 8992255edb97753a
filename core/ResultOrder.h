#pragma once

#include "core/ResultText.h"

#include <QStringView>

// How the result list orders its rows: each column by what it means.
namespace ResultOrder {

// Names in natural order ignoring letter case: runs of digits compare as
// numbers ("file9" before "file10"); texts equal but for case or leading
// zeros fall back to a plain comparison so the order is total.
int naturalCompare(QStringView a, QStringView b);

// Negative, zero or positive as row a comes before, with or after row b
// when the list is ordered ascending by `column`.
int compareRows(const ResultRowView &a, const ResultRowView &b, int column);

} // namespace ResultOrder
