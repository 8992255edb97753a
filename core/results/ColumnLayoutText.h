#pragma once

#include <QList>
#include <QString>

#include <optional>

// The columns of a list as kept in the settings store: their widths, and
// their order on the screen, each a list of whole numbers joined by ','.
// A text this program could not have written reads as nothing, so the
// designed layout stays.
namespace ColumnLayoutText {

QString listText(const QList<int> &numbers);

// Exactly `count` widths, each from 1 to `maxWidth`.
std::optional<QList<int>> readWidths(const QString &text, int count, int maxWidth);

// The columns, by their number, in the order shown: each of 0 to count - 1
// once.
std::optional<QList<int>> readOrder(const QString &text, int count);

} // namespace ColumnLayoutText
