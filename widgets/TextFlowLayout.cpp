/*
 * Lays out, paints and hit-tests the blocks and tables of a frame's flow. Plain blocks go to
 * BlockLines; tables are handled here. layOut dispatches on whether an item is a block, a table or
 * another frame. layOutFlow stacks items top to bottom with gapBefore between them, and
 * layOutTable stores each table's column and row places in tables_, which draw, positionAt and
 * topOf read back later, so a table must be laid out before it can be drawn or hit-tested.
 * widestRight_ is raised by each table laid out and never lowered here.
 */
#include "widgets/TextFlowLayout.h"

#include "widgets/BlockLines.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <optional>

namespace {

// An invalid clip rectangle counts as no clip, so every area meets it.
bool meets(const QRectF &clip, const QRectF &area)
{
    return !clip.isValid() || clip.intersects(area);
}

} // namespace

// Only two adjoining blocks get a gap. An item next to a frame, or the first item of a flow (whose
// `previous` is a default FlowItem with an invalid block), gets 0.
qreal TextFlowLayout::gapBefore(const FlowItem &previous, const FlowItem &item)
{
    if (item.frame || previous.frame || !previous.block.isValid())
        return 0;
    return BlockLines::gapBetween(previous.block.blockFormat(), item.block.blockFormat());
}

// A null frame means a plain block, a QTextTable goes to layOutTable, and any other frame is laid
// out as a nested flow from its first child.
qreal TextFlowLayout::layOut(const FlowItem &item, QPointF origin, qreal width)
{
    if (!item.frame)
        return BlockLines::layOut(item.block, origin, width);
    if (auto *table = qobject_cast<QTextTable *>(item.frame))
        return layOutTable(table, origin, width);
    return layOutFlow(item.frame->begin(), origin, width);
}

// A table counts as laid out once tables_ holds its geometry; any other frame is judged by its
// first block alone.
bool TextFlowLayout::isLaidOut(const FlowItem &item) const
{
    if (!item.frame)
        return BlockLines::isLaidOut(item.block);
    if (qobject_cast<QTextTable *>(item.frame))
        return table(item.frame) != nullptr;
    const QTextBlock first = item.frame->document()->findBlock(item.frame->firstPosition());
    return BlockLines::isLaidOut(first);
}

// For a frame, this clears every block between its first and last positions, nested cells' blocks
// included, and then drops the geometry of the frame and of every frame under it.
void TextFlowLayout::forget(const FlowItem &item)
{
    if (!item.frame) {
        QTextBlock block = item.block;
        // `item` is const, so the block handle is copied; clearing the copy clears the document
        // block's layout.
        block.clearLayout();
        return;
    }
    const QTextDocument *document = item.frame->document();
    // `end` is the block after the frame's last one, so the loop clears that last block too; when
    // the frame ends the document, `end` is invalid and the isValid test stops the loop.
    const QTextBlock end = document->findBlock(item.frame->lastPosition()).next();
    for (QTextBlock block = document->findBlock(item.frame->firstPosition()); block.isValid() && block != end;
         block = block.next())
        block.clearLayout();
    forgetTables(item.frame);
}

// Erasing a frame that is not a table finds nothing in the map and does nothing.
void TextFlowLayout::forgetTables(const QTextFrame *frame)
{
    tables_.erase(frame);
    for (const QTextFrame *child : frame->childFrames())
        forgetTables(child);
}

// The pointer refers into tables_ and stays valid until forget erases that entry.
const TableGeometry *TextFlowLayout::table(const QTextFrame *frame) const
{
    const auto found = tables_.find(frame);
    return found == tables_.end() ? nullptr : &found->second;
}

// Returns the total height, gaps included, and 0 for an empty flow; for example, blocks 20 and 30
// high with a gap of 10 give 60.
qreal TextFlowLayout::layOutFlow(QTextFrame::iterator it, QPointF origin, qreal width)
{
    qreal y = origin.y();
    FlowItem previous;
    for (; !it.atEnd(); ++it) {
        const FlowItem item = FlowItem::at(it);
        y += gapBefore(previous, item);
        y += layOut(item, QPointF(origin.x(), y), width);
        previous = item;
    }
    return y - origin.y();
}

qreal TextFlowLayout::layOutTable(QTextTable *table, QPointF origin, qreal width)
{
    const QTextTableFormat format = table->format();
    // operator[] creates the entry on the first layout and reuses it on a relayout; the steps
    // below overwrite its edges, columns, rows and rect.
    TableGeometry &geometry = tables_[table];
    geometry.takeEdges(format);
    const qreal spacing = geometry.spacing;
    // Without wrapping only fixed widths are known; the rest take what their text needs.
    const qreal room = width > 0 ? std::max<qreal>(width - format.leftMargin() - format.rightMargin(), 0) : 0;
    // A variable width takes all the room; a fixed or percentage width is resolved against it, so
    // with 400 of room a 50% table is 200 wide.
    const qreal tableWidth = format.width().type() == QTextLength::VariableLength ? room : format.width().value(room);
    geometry.placeColumns(format.columnWidthConstraints(), table->columns(), origin.x() + format.leftMargin(), tableWidth);
    // A right or centred table is shifted by the room its columns leave: with 400 of room, a table
    // 300 wide and centring, every column and the rect move right by 50.
    const qreal slack = room - geometry.rect.width();
    const Qt::Alignment alignment = format.alignment();
    if (width > 0 && slack > 0 && alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const qreal shift = alignment & Qt::AlignRight ? slack : slack / 2;
        for (qreal &x : geometry.columnX)
            x += shift;
        geometry.rect.translate(shift, 0);
    }

    widestRight_ = std::max(widestRight_, geometry.rect.right());

    const int rows = table->rows();
    // The distance from a cell's edge to its content.
    const qreal inset = geometry.border + geometry.padding;
    geometry.rowY.assign(size_t(rows), 0);
    geometry.rowHeight.assign(size_t(rows), 0);
    const qreal top = origin.y() + format.topMargin();
    // The first row starts below the top margin, the table border and one spacing.
    qreal y = top + geometry.border + spacing;
    // Cells over several rows, with the height their content needs.
    std::vector<std::pair<QTextTableCell, qreal>> spanning;
    for (int row = 0; row < rows; ++row) {
        geometry.rowY[size_t(row)] = y;
        qreal height = 0;
        // The column advances by the cell's span, so a cell over several columns is laid out once;
        // the std::max keeps the loop advancing on a zero span.
        for (int column = 0; column < table->columns();) {
            const QTextTableCell cell = table->cellAt(row, column);
            // Only the cell's own top-left slot lays it out; slots covered by a cell from an
            // earlier row or column are skipped.
            if (cell.row() == row && cell.column() == column) {
                const size_t last = size_t(column + cell.columnSpan() - 1);
                // From the left of the cell's first column to the right of its last, so the
                // spacing between spanned columns is included.
                const qreal cellWidth = geometry.columnX[last] + geometry.columnWidth[last] - geometry.columnX[size_t(column)];
                const QPointF contentOrigin(geometry.columnX[size_t(column)] + inset, y + inset);
                // While wrapping, the content keeps at least 1 of width; a width of 0 keeps the
                // content unwrapped.
                const qreal contentWidth = width > 0 ? std::max<qreal>(cellWidth - 2 * inset, 1) : 0;
                const qreal needed = layOutFlow(cell.begin(), contentOrigin, contentWidth) + 2 * inset;
                if (cell.rowSpan() == 1)
                    height = std::max(height, needed);
                else
                    spanning.emplace_back(cell, needed);
            }
            column += std::max(cell.columnSpan(), 1);
        }
        // A cell over several rows enlarges the row it ends in by whatever the rows above left it
        // short. For example, a cell needing 100 that started at y 10, with y now 60, makes this
        // row at least 40. The distance includes the spacings crossed.
        for (const auto &[cell, needed] : spanning) {
            if (cell.row() + cell.rowSpan() - 1 == row)
                height = std::max(height, needed - (y - geometry.rowY[size_t(cell.row())]));
        }
        geometry.rowHeight[size_t(row)] = height;
        y += height + spacing;
    }
    // The rect runs from the line below the top margin to the bottom border; the returned height
    // adds both margins, measured from `origin`.
    geometry.rect.setTop(top);
    geometry.rect.setBottom(y + geometry.border);
    return geometry.rect.bottom() + format.bottomMargin() - origin.y();
}

void TextFlowLayout::draw(QPainter *painter, QPointF offset, const FlowItem &item,
                          const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth) const
{
    // A block that is not laid out is skipped, not drawn.
    if (!item.frame) {
        if (BlockLines::isLaidOut(item.block))
            BlockLines::draw(painter, offset, item.block, context, cursorWidth);
    } else if (auto *table = qobject_cast<QTextTable *>(item.frame)) {
        drawTable(painter, offset, table, context, cursorWidth);
    } else {
        drawFlow(painter, offset, item.frame->begin(), context, cursorWidth);
    }
}

void TextFlowLayout::drawFlow(QPainter *painter, QPointF offset, QTextFrame::iterator it,
                              const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth) const
{
    for (; !it.atEnd(); ++it) {
        const FlowItem item = FlowItem::at(it);
        if (!item.frame) {
            const QTextLayout *layout = item.block.layout();
            // The layout's position plus `offset` puts its bounds in painter coordinates, and
            // blocks outside the clip are skipped. A frame goes on to draw, where a table tests
            // its own rect.
            if (!meets(context.clip, layout->boundingRect().translated(layout->position() + offset)))
                continue;
        }
        draw(painter, offset, item, context, cursorWidth);
    }
}

void TextFlowLayout::drawTable(QPainter *painter, QPointF offset, QTextTable *table,
                               const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth) const
{
    const TableGeometry *geometry = this->table(table);
    // A table with no geometry is not drawn.
    if (!geometry || !meets(context.clip, geometry->rect.translated(offset)))
        return;
    const QTextTableFormat format = table->format();
    // Without a border brush in the format, the palette's Mid brush is used.
    const QBrush borderBrush = format.hasProperty(QTextFormat::FrameBorderBrush)
                                   ? format.borderBrush()
                                   : context.palette.brush(QPalette::Mid);
    const QPen borderPen(borderBrush, geometry->border);
    // A collapsed border lies on the line between two cells, drawn once.
    const qreal half = geometry->collapsed ? 0 : geometry->border / 2;
    const auto drawBorder = [&](const QRectF &area) {
        if (geometry->border <= 0)
            return;
        painter->save();
        painter->setPen(borderPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area.adjusted(half, half, -half, -half));
        painter->restore();
    };
    // Only separated borders get an outer table border; collapsed, the cell borders form the
    // outline.
    if (!geometry->collapsed)
        drawBorder(geometry->rect.translated(offset));
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            const QRectF area = geometry->cellRect(cell).translated(offset);
            if (!meets(context.clip, area))
                continue;
            // The background is filled first, so the border and the content paint over it.
            const QBrush background = cell.format().background();
            if (background.style() != Qt::NoBrush)
                painter->fillRect(area, background);
            drawBorder(area);
            // Cell blocks are laid out in the same coordinates as the table, so the same offset
            // applies.
            drawFlow(painter, offset, cell.begin(), context, cursorWidth);
        }
    }
}

// A table not laid out gives its first position; otherwise the point goes into the flow of the
// nearest cell, whose column cellNearest returns as x and whose row as y.
int TextFlowLayout::positionAt(const FlowItem &item, QPointF point) const
{
    if (!item.frame)
        return BlockLines::positionAt(item.block, point);
    auto *table = qobject_cast<QTextTable *>(item.frame);
    if (!table)
        return positionInFlow(item.frame->begin(), point);
    const TableGeometry *geometry = this->table(table);
    if (!geometry)
        return table->firstPosition();
    const QPoint nearest = geometry->cellNearest(point);
    return positionInFlow(table->cellAt(nearest.y(), nearest.x()).begin(), point);
}

int TextFlowLayout::positionInFlow(QTextFrame::iterator it, QPointF point) const
{
    // The last item whose top is not below the point wins. The first item is always taken, so a
    // point above the flow hits it; an empty flow gives 0.
    std::optional<FlowItem> hit;
    for (; !it.atEnd(); ++it) {
        const FlowItem item = FlowItem::at(it);
        if (hit && topOf(item) > point.y())
            break;
        hit = item;
    }
    return hit ? positionAt(*hit, point) : 0;
}

// A table falls back to the top of its first cell's content when it has no geometry, and any other
// frame takes the top of its first child.
qreal TextFlowLayout::topOf(const FlowItem &item) const
{
    if (!item.frame)
        return item.block.layout()->position().y();
    if (const TableGeometry *geometry = table(item.frame))
        return geometry->rect.top();
    return topOf(FlowItem::at(item.frame->begin()));
}
