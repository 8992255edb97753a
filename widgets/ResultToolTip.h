#pragma once

#include "core/results/ResultRow.h"

#include <QLocale>
#include <QString>

// The tooltip of a result row. A row found by its content shows the line
// number and the line of the match, shortened around it with the match in
// bold; the file is read when the tooltip is asked for, never during the
// search, and only its first maxReadBytes, so a huge file or a huge line
// costs no more than that. Any other row shows its full path and size.
namespace ResultToolTip {

constexpr qint64 maxReadBytes = 4 * 1024 * 1024;
constexpr qint64 lineWidth = 80; // characters of the line shown, at most

// `matchLength`: the characters of the text the search looked for.
QString text(const ResultRow &row, qint64 matchLength, const QLocale &locale);

// Whether text() reads the row's file, which may take long.
inline bool readsFile(const ResultRow &row)
{
    return row.finding == ResultRow::Finding::Position;
}

// What the tooltip says while the file is read.
inline const QString reading = QStringLiteral("Reading\u2026");

} // namespace ResultToolTip
