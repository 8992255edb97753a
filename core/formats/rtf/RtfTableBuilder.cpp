#include "core/formats/rtf/RtfTableBuilder.h"

#include <QTextTable>

#include <algorithm>

void RtfTableBuilder::place(QTextCursor &cursor, int columns)
{
    if (!table_)
        open(cursor, std::clamp(columns, 1, maxColumns));
    else if (move_ == Move::NextCell)
        moveToNextCell(cursor);
    else if (move_ == Move::NextRow)
        moveToNextRow(cursor);
    move_ = Move::None;
}

void RtfTableBuilder::close(QTextCursor &cursor)
{
    const int spareRows = table_->rows() - row_ - 1;
    if (spareRows > 0)
        table_->removeRows(row_ + 1, spareRows);
    cursor.setPosition(table_->lastPosition() + 1);
    table_ = nullptr;
    move_ = Move::None;
}

void RtfTableBuilder::open(QTextCursor &cursor, int columns)
{
    if (!reserve(columns)) {
        flattened_ = true;
        return;
    }
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setCellPadding(2);
    table_ = cursor.insertTable(1, columns, format);
    row_ = 0;
    column_ = 0;
}

void RtfTableBuilder::moveToNextCell(QTextCursor &cursor)
{
    const int columns = table_->columns();
    const int rows = table_->rows();
    if (column_ + 1 < columns) {
        ++column_;
    } else if (columns < maxColumns && (columns + 1) * rows <= maxCellsPerTable && reserve(rows)) {
        table_->appendColumns(1);
        ++column_;
    } else {
        cursor.insertText(QStringLiteral("\t"));
        return;
    }
    moveToCell(cursor);
}

void RtfTableBuilder::moveToNextRow(QTextCursor &cursor)
{
    const int columns = table_->columns();
    const int rows = table_->rows();
    if (row_ + 1 == rows) {
        if ((rows + 1) * columns > maxCellsPerTable) {
            continueInNewTable(cursor);
            return;
        }
        const int added = int(std::min<qint64>(
            {std::max(reserveCells / columns, 1), maxCellsPerTable / columns - rows, cellsLeft_ / columns}));
        if (added == 0) {
            close(cursor);
            flattened_ = true;
            return;
        }
        reserve(qint64(added) * columns);
        table_->appendRows(added);
    }
    ++row_;
    column_ = 0;
    moveToCell(cursor);
}

void RtfTableBuilder::continueInNewTable(QTextCursor &cursor)
{
    const int columns = table_->columns();
    close(cursor);
    open(cursor, columns);
}

void RtfTableBuilder::moveToCell(QTextCursor &cursor) const
{
    cursor = table_->cellAt(row_, column_).firstCursorPosition();
}

bool RtfTableBuilder::reserve(qint64 cells)
{
    if (cells > cellsLeft_)
        return false;
    cellsLeft_ -= cells;
    return true;
}
