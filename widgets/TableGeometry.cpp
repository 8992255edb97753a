/*
 * Computes where the columns, rows and cells of a text table lie. takeEdges must run first,
 * because placeColumns and the cell rectangles use its border, padding and spacing. rowY and
 * rowHeight must hold entries for every row a cell spans.
 */
#include "widgets/TableGeometry.h"

#include <algorithm>

namespace {

// The index of the last of `starts` at or before `value`, 0 when none.
int lastAtOrBefore(const std::vector<qreal> &starts, qreal value)
{
    // upper_bound finds the first start past value; e.g. starts {0, 50, 100} with 75 give index 1,
    // and -5 gives 0 after the clamp.
    const auto after = std::upper_bound(starts.begin(), starts.end(), value);
    return int(std::max<std::ptrdiff_t>(after - starts.begin() - 1, 0));
}

} // namespace

void TableGeometry::takeEdges(const QTextTableFormat &format)
{
    border = format.border();
    padding = format.cellPadding();
    collapsed = format.borderCollapse();
    // Collapsed borders leave no spacing between cells.
    spacing = collapsed ? 0 : format.cellSpacing();
}

void TableGeometry::placeColumns(const QList<QTextLength> &constraints, int columns, qreal left, qreal width)
{
    // Room is what remains after both outer borders and the columns + 1 gaps, never negative.
    const qreal room = std::max<qreal>(width - 2 * border - spacing * (columns + 1), 0);
    columnWidth.assign(size_t(columns), 0);
    qreal taken = 0;
    int variable = 0;
    for (int column = 0; column < columns; ++column) {
        // Columns without a constraint get a default QTextLength, which is variable.
        const QTextLength length = column < constraints.size() ? constraints[column] : QTextLength();
        if (length.type() == QTextLength::VariableLength) {
            ++variable;
            continue;
        }
        // value(room) turns a percentage into a share of room; a fixed length is used as given.
        columnWidth[size_t(column)] = length.value(room);
        taken += columnWidth[size_t(column)];
    }
    // Variable columns split what is left evenly: room 300 with one fixed 100 gives two variable
    // columns 100 each, and an overcommitted table gives them 0.
    const qreal share = variable > 0 ? std::max<qreal>(room - taken, 0) / variable : 0;
    columnX.assign(size_t(columns), 0);
    qreal x = left + border + spacing;
    for (int column = 0; column < columns; ++column) {
        const QTextLength length = column < constraints.size() ? constraints[column] : QTextLength();
        if (length.type() == QTextLength::VariableLength)
            columnWidth[size_t(column)] = share;
        columnX[size_t(column)] = x;
        x += columnWidth[size_t(column)] + spacing;
    }
    rect.setLeft(left);
    // x has passed the last column and its trailing spacing, so adding the right border gives the
    // full width.
    rect.setWidth(x - left + border);
}

QRectF TableGeometry::cellRect(const QTextTableCell &cell) const
{
    const size_t column = size_t(cell.column());
    const size_t row = size_t(cell.row());
    const size_t lastColumn = column + size_t(cell.columnSpan()) - 1;
    const size_t lastRow = row + size_t(cell.rowSpan()) - 1;
    // A spanning cell runs from its first column and row to the far edge of its last.
    return QRectF(QPointF(columnX[column], rowY[row]),
                  QPointF(columnX[lastColumn] + columnWidth[lastColumn], rowY[lastRow] + rowHeight[lastRow]));
}

QRectF TableGeometry::contentRect(const QTextTableCell &cell) const
{
    const qreal inset = border + padding;
    return cellRect(cell).adjusted(inset, inset, -inset, -inset);
}

QPoint TableGeometry::cellNearest(QPointF point) const
{
    // The QPoint holds column then row; a point before the first column or row gives 0.
    return QPoint(lastAtOrBefore(columnX, point.x()), lastAtOrBefore(rowY, point.y()));
}
