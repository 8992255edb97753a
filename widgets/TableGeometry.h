#pragma once

#include <QRectF>
#include <QTextTable>

#include <vector>

// Where a laid-out table's rows, columns and cells are, within its
// top-level item. Cells sit `spacing` apart inside the table's border; each
// cell has a border as wide as the table's and its padding inside that.
// Collapsed borders: no spacing, and neighbouring cells share a border.
struct TableGeometry {
    QRectF rect;
    std::vector<qreal> columnX;
    std::vector<qreal> columnWidth;
    std::vector<qreal> rowY;
    std::vector<qreal> rowHeight;
    qreal border = 0;
    qreal padding = 0;
    qreal spacing = 0;
    bool collapsed = false;

    // Takes the border, padding and spacing of `format`.
    void takeEdges(const QTextTableFormat &format);

    // Column widths and places for a table `width` wide whose left edge
    // is at `left`: fixed and percentage constraints first, the variable
    // columns sharing what is left.
    void placeColumns(const QList<QTextLength> &constraints, int columns, qreal left, qreal width);
    QRectF cellRect(const QTextTableCell &cell) const;
    // The content area of the cell: inside its border and padding.
    QRectF contentRect(const QTextTableCell &cell) const;
    // The row and column nearest `point`.
    QPoint cellNearest(QPointF point) const;
};
