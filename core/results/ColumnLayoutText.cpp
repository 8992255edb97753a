/*
 * Turns a list of column widths or column positions into comma-joined text and reads such text
 * back. `readWidths` and `readOrder` share `readNumbers`, which checks the count and the range.
 * `readOrder` also rejects repeats, so only a permutation of the columns is accepted.
 */
#include "core/results/ColumnLayoutText.h"

#include <QStringList>

#include <algorithm>

namespace ColumnLayoutText {

namespace {

// `count` numbers from `lowest` to `highest`, or nothing.
std::optional<QList<int>> readNumbers(const QString &text, int count, int lowest, int highest)
{
    // Empty text still splits into one empty piece, which then fails `toInt`.
    const QStringList pieces = text.split(u',');
    if (pieces.size() != count)
        return std::nullopt;
    QList<int> numbers;
    for (const QString &piece : pieces) {
        bool ok = false;
        // Pieces are trimmed, so " 5" reads as 5.
        const int number = piece.trimmed().toInt(&ok);
        if (!ok || number < lowest || number > highest)
            return std::nullopt;
        numbers << number;
    }
    return numbers;
}

} // namespace

QString listText(const QList<int> &numbers)
{
    QStringList pieces;
    for (const int number : numbers)
        pieces << QString::number(number);
    return pieces.join(u',');
}

std::optional<QList<int>> readWidths(const QString &text, int count, int maxWidth)
{
    return readNumbers(text, count, 1, maxWidth);
}

std::optional<QList<int>> readOrder(const QString &text, int count)
{
    // "0,0,2" passes this range check for a count of 3; the repeat is caught only by the sorted
    // scan below.
    std::optional<QList<int>> order = readNumbers(text, count, 0, count - 1);
    if (!order)
        return std::nullopt;
    QList<int> sorted = *order;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return std::nullopt;
    return order;
}

} // namespace ColumnLayoutText
