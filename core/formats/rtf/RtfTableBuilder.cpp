/*
 * Lays RTF table rows into QTextTables as the reader reports cell and row ends, keeping a stack of
 * Level records, one for each nesting depth, outermost first. endCell and endRow only record a
 * pending Move on a level. place then closes deeper levels, carries out the pending move on the
 * innermost remaining one, and opens tables down to the content's depth. The outermost table's
 * columns come from the right edges of its cell definitions, which spanColumns and columnEndingAt
 * turn into column spans, appending or splitting columns as they go. Cells added and merges made
 * are charged against the shared RtfTableBudget through reserve and reserveMerge; once cells run
 * out the builder is flattened.
 */
#include "core/formats/rtf/RtfTableBuilder.h"

#include "core/formats/rtf/RtfProperties.h"

#include <QTextTable>

#include <algorithm>

namespace {

// The right edges of a row's cells as far as they increase.
std::vector<int> increasingEdges(const RtfRowDefinition &row)
{
    std::vector<int> edges;
    for (const RtfCellDefinition &cell : row.cells) {
        // Stops at the first edge not greater than the one before: rights 1000, 2500, 2000, 3000
        // give {1000, 2500}.
        if (!edges.empty() && cell.right <= edges.back())
            break;
        edges.push_back(cell.right);
    }
    return edges;
}

} // namespace

bool RtfTableBuilder::needsPlacing(int depth) const
{
    // True when the depth, capped at maxDepth, differs from the number of open levels, or when the
    // innermost level has a move pending from endCell or endRow.
    return std::min(depth, maxDepth) != int(levels_.size()) || levels_.back().move != Move::None;
}

void RtfTableBuilder::place(QTextCursor &cursor, int depth, const RtfRowDefinition &row)
{
    // Content at depth 0 or below still goes into an outermost table.
    depth = std::clamp(depth, 1, maxDepth);
    while (int(levels_.size()) > depth)
        closeLevel(cursor);
    // Only the innermost remaining level's pending move is carried out. Only the outermost table
    // gets the row definition; nested ones take an empty one, so their cells come one after
    // another.
    if (!levels_.empty())
        move(cursor, levels_.size() == 1 ? row : RtfRowDefinition());
    // Nested tables open with one column and grow as cells come. Opening stops once the budget is
    // flattened, and open itself sets that when it cannot reserve.
    while (int(levels_.size()) < depth && !budget_.flattened)
        open(cursor, levels_.empty() ? row : RtfRowDefinition(), 1);
}

bool RtfTableBuilder::endCell(int depth)
{
    // Only the innermost open table may end a cell; an end for any other depth is ignored.
    if (depth < 1 || depth != int(levels_.size()))
        return false;
    levels_.back().move = Move::NextCell;
    return true;
}

bool RtfTableBuilder::endRow(int depth)
{
    // A row may end at any open depth; the move takes effect when a later place leaves this level
    // innermost.
    if (depth < 1 || depth > int(levels_.size()))
        return false;
    levels_[depth - 1].move = Move::NextRow;
    return true;
}

void RtfTableBuilder::close(QTextCursor &cursor)
{
    while (!levels_.empty())
        closeLevel(cursor);
}

void RtfTableBuilder::open(QTextCursor &cursor, const RtfRowDefinition &row, int columns)
{
    std::vector<int> edges = increasingEdges(row);
    // Takes at least the requested count (a continued table keeps its predecessor's) and at least
    // the number of increasing edges, within 1 to maxColumns: 70 edges give 64 columns.
    columns = std::clamp(std::max(columns, int(edges.size())), 1, maxColumns);
    // The first row's cells are charged before the table exists; if they do not fit, no table
    // opens and the builder is flattened.
    if (!reserve(columns)) {
        budget_.flattened = true;
        return;
    }
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setCellPadding(2);
    // The row's left indent, in twips, becomes the table's left margin in pixels.
    if (row.left > 0)
        format.setLeftMargin(qreal(row.left) / twipsPerPixel);
    Level level;
    // The table starts with one row; moveToNextRow adds rows in reserve batches.
    level.table = cursor.insertTable(1, columns, format);
    level.left = row.left;
    level.edges = std::move(edges);
    levels_.push_back(std::move(level));
    startRow(cursor, row);
}

void RtfTableBuilder::closeLevel(QTextCursor &cursor)
{
    Level &level = levels_.back();
    joinMergedCell(level);
    const int spareRows = level.table->rows() - level.row - 1;
    // Reserve rows past the current row are dropped: a table of 20 rows whose last used row is 4
    // loses 15.
    if (spareRows > 0)
        level.table->removeRows(level.row + 1, spareRows);
    setColumnWidths(level);
    // Puts the cursor just after the table, so the content that follows lands outside it, in the
    // enclosing cell or the document.
    cursor.setPosition(level.table->lastPosition() + 1);
    levels_.pop_back();
}

void RtfTableBuilder::move(QTextCursor &cursor, const RtfRowDefinition &row)
{
    const Move pending = levels_.back().move;
    // Cleared before acting, so the move is carried out once.
    levels_.back().move = Move::None;
    if (pending == Move::NextCell)
        moveToNextCell(cursor);
    else if (pending == Move::NextRow)
        moveToNextRow(cursor, row);
}

// Past the defined cells, a cell comes after the one before it, which a
// merge may have widened.
void RtfTableBuilder::moveToNextCell(QTextCursor &cursor)
{
    Level &level = levels_.back();
    // The cell being left is merged first, while level.cell still indexes it.
    joinMergedCell(level);
    QTextTable &table = *level.table;
    ++level.cell;
    // Within the row's defined spans, the next cell's first column comes from spanColumns.
    if (level.cell < int(level.spans.size())) {
        level.column = level.spans[level.cell].first;
        moveToCell(cursor);
        return;
    }
    const QTextTableCell current = table.cellAt(level.row, level.column);
    // Past the defined spans, the next column follows the current cell, including any columns a
    // merge gave it.
    const int next = current.column() + current.columnSpan();
    const int columns = table.columns();
    const int rows = table.rows();
    // A new column costs one cell for each row, so `rows` cells are reserved; a column is appended
    // only within maxColumns and maxCellsPerTable.
    if (next < columns) {
        level.column = next;
    } else if (columns < maxColumns && (columns + 1) * rows <= maxCellsPerTable && reserve(rows)) {
        table.appendColumns(1);
        level.column = columns;
    } else {
        // With no column left, the content goes on in the same cell after a tab, and the cursor
        // stays where it is.
        cursor.insertText(QStringLiteral("\t"));
        return;
    }
    moveToCell(cursor);
}

void RtfTableBuilder::moveToNextRow(QTextCursor &cursor, const RtfRowDefinition &row)
{
    Level &level = levels_.back();
    joinMergedCell(level);
    QTextTable &table = *level.table;
    const int columns = table.columns();
    const int rows = table.rows();
    // Rows are added only when the current row is the last one the table has.
    if (level.row + 1 == rows) {
        // A table that would pass maxCellsPerTable ends here, and the row starts a new table with
        // the same column count.
        if ((rows + 1) * columns > maxCellsPerTable) {
            continueInNewTable(cursor, row);
            return;
        }
        // Adds enough rows for about reserveCells cells (at least one row), but no more than the
        // per-table limit leaves or the budget can pay. With 10 columns, 30 rows and ample budget
        // this is min(25, 51 - 30) = 21 rows.
        const int added = int(std::min<qint64>(
            {std::max(reserveCells / columns, 1), maxCellsPerTable / columns - rows, budget_.cellsLeft / columns}));
        // Only the budget can make this zero: all tables close, and the rest is read as plain
        // text.
        if (added == 0) {
            close(cursor);
            budget_.flattened = true;
            return;
        }
        // Cannot fail, as `added` was bounded by cellsLeft / columns.
        reserve(qint64(added) * columns);
        table.appendRows(added);
    }
    ++level.row;
    startRow(cursor, row);
}

void RtfTableBuilder::continueInNewTable(QTextCursor &cursor, const RtfRowDefinition &row)
{
    const int columns = levels_.back().table->columns();
    // Closing drops the old table's reserve rows and leaves the cursor right after it, where the
    // new table is inserted.
    closeLevel(cursor);
    open(cursor, row, columns);
}

void RtfTableBuilder::startRow(QTextCursor &cursor, const RtfRowDefinition &row)
{
    Level &level = levels_.back();
    level.cell = 0;
    // Only the outermost table uses the row's cell definitions; nested tables get none, so their
    // cells follow one another through moveToNextCell.
    level.cells = levels_.size() == 1 ? row.cells : std::vector<RtfCellDefinition>();
    level.spans.clear();
    spanColumns(level);
    // Spans are empty for nested tables or for rows without usable cells; the row then starts at
    // column 0.
    level.column = level.spans.empty() ? 0 : level.spans.front().first;
    moveToCell(cursor);
}

// Each defined cell covers the columns from the one after the cell
// before it to the one its right edge ends.
void RtfTableBuilder::spanColumns(Level &level)
{
    int first = 0;
    int previousEdge = 0;
    for (const RtfCellDefinition &cell : level.cells) {
        // Like increasingEdges, stops at the first right edge not past the previous one.
        if (!level.spans.empty() && cell.right <= previousEdge)
            break;
        const int last = columnEndingAt(level, cell.right);
        // When no column can end at the edge, the remaining cells take no span and are reached
        // through moveToNextCell.
        if (last < first)
            break;
        // With edges {1000, 2000, 3000}, cells ending at 1000 and 3000 give spans {0, 1} and {1,
        // 2}.
        level.spans.push_back({first, last - first + 1});
        first = last + 1;
        previousEdge = cell.right;
    }
    for (const Span &span : level.spans) {
        // Cells that span several columns are merged across them in the current row, and each
        // merge is charged to the merge budget.
        if (span.columns > 1)
            merge(*level.table, level.row, span.first, 1, span.columns);
    }
}

// The column whose right edge is `edge`, adding it where the table can
// take one more; otherwise the nearest column ending further right, or -1.
int RtfTableBuilder::columnEndingAt(Level &level, int edge)
{
    QTextTable &table = *level.table;
    std::vector<int> &edges = level.edges;
    // edges is kept sorted, so a binary search finds either the existing column or the place for a
    // new edge.
    const auto found = std::lower_bound(edges.begin(), edges.end(), edge);
    const int index = int(found - edges.begin());
    if (found != edges.end() && *found == edge)
        return index;
    const int columns = table.columns();
    const int rows = table.rows();
    const bool roomForColumn = columns < maxColumns && (columns + 1) * rows <= maxCellsPerTable;
    // An edge past all known edges becomes the next column: an existing one when the table already
    // has more columns than edges, otherwise one appended if the budget allows.
    if (found == edges.end()) {
        if (index < columns || (roomForColumn && reserve(rows))) {
            if (index == columns)
                table.appendColumns(1);
            edges.push_back(edge);
            return index;
        }
        return -1;
    }
    // An edge between two known ones splits the column that ends after it. This happens only in
    // the first maxRowsForNewEdges rows, before any vertical merge, and only when both budgets
    // allow.
    if (roomForColumn && !level.rowsMerged && level.row < maxRowsForNewEdges && reserveMerge(table) && reserve(rows)) {
        edges.insert(found, edge);
        splitColumn(level, index);
        return index;
    }
    // Otherwise the cell ends at that following column: with edges {1000, 3000}, a cell ending at
    // 2000 reaches column 1.
    return index;
}

// A new column after `column`: the rows above, laid out before the edge
// between them came, keep their cells across both.
void RtfTableBuilder::splitColumn(Level &level, int column)
{
    QTextTable &table = *level.table;
    // The inserted column would cut cells of earlier rows in two; merging each cell that ended at
    // `column` with the new one keeps those rows as they were laid out.
    table.insertColumns(column + 1, 1);
    for (int row = 0; row < level.row; ++row) {
        const QTextTableCell cell = table.cellAt(row, column);
        // Only a cell's top row is merged, and only cells whose right side is the split column.
        if (cell.row() == row && cell.column() + cell.columnSpan() == column + 1)
            table.mergeCells(row, cell.column(), cell.rowSpan(), cell.columnSpan() + 1);
    }
}

// The cell that ended joins the one before it, which keeps its text and
// takes the cell's after it, or, when empty, the one above it: the text of
// a cell moved up would move what the source map holds of the rows between.
void RtfTableBuilder::joinMergedCell(Level &level)
{
    // Cells beyond the defined spans have no definition to merge by.
    if (level.cell >= int(level.spans.size()))
        return;
    const Span span = level.spans[level.cell];
    const RtfCellDefinition &cell = level.cells[level.cell];
    QTextTable &table = *level.table;
    // A horizontal continuation joins the cell to its left only when that cell lies in this row
    // alone; the merged cell then reaches the end of this one.
    if (cell.across == RtfCellMerge::Continued && span.first > 0) {
        const QTextTableCell before = table.cellAt(level.row, span.first - 1);
        if (before.row() == level.row && before.rowSpan() == 1)
            merge(table, level.row, before.column(), 1, span.first + span.columns - before.column());
    } else if (cell.down == RtfCellMerge::Continued && level.row > 0) {
        const QTextTableCell current = table.cellAt(level.row, span.first);
        const QTextTableCell above = table.cellAt(level.row - 1, span.first);
        // A vertical merge needs the current cell to be empty and the cell above to span exactly
        // the same columns. A successful merge sets rowsMerged, which blocks further column splits
        // in this table.
        if (current.firstPosition() == current.lastPosition() && above.column() == span.first
            && above.columnSpan() == span.columns)
            level.rowsMerged |= merge(table, above.row(), span.first, level.row - above.row() + 1, span.columns);
    }
}

bool RtfTableBuilder::merge(QTextTable &table, int row, int column, int rows, int columns)
{
    // Each merge costs as many cells as the table has at that moment.
    if (!reserveMerge(table))
        return false;
    table.mergeCells(row, column, rows, columns);
    return true;
}

// Widths as the rows define them, from the first row's
// left edge; columns past the defined edges take what their text needs.
void RtfTableBuilder::setColumnWidths(const Level &level)
{
    if (level.edges.empty())
        return;
    // Columns without a defined edge keep a default QTextLength and so size to their content.
    QList<QTextLength> widths(level.table->columns());
    int left = level.left;
    for (qsizetype column = 0; column < widths.size() && column < qsizetype(level.edges.size()); ++column) {
        const int right = level.edges[column];
        // An edge not right of the one before gives no fixed width. Left 500 with edges {2000,
        // 3500} gives 1500 twips to each column, in pixels.
        if (right > left)
            widths[column] = QTextLength(QTextLength::FixedLength, qreal(right - left) / twipsPerPixel);
        left = right;
    }
    QTextTableFormat format = level.table->format();
    format.setColumnWidthConstraints(widths);
    level.table->setFormat(format);
}

void RtfTableBuilder::moveToCell(QTextCursor &cursor) const
{
    const Level &level = levels_.back();
    cursor = level.table->cellAt(level.row, level.column).firstCursorPosition();
}

bool RtfTableBuilder::reserve(qint64 cells)
{
    // Nothing is taken when the request does not fit, so a failed reserve leaves the budget as it
    // was.
    if (cells > budget_.cellsLeft)
        return false;
    budget_.cellsLeft -= cells;
    return true;
}

bool RtfTableBuilder::reserveMerge(const QTextTable &table)
{
    // The cost is the table's whole cell count, rows times columns, computed in 64 bits.
    const qint64 cells = qint64(table.rows()) * table.columns();
    if (cells > budget_.mergedCellsLeft)
        return false;
    budget_.mergedCellsLeft -= cells;
    return true;
}
