#pragma once

#include <QTextCursor>
#include <QtGlobal>

class QTextTable;

// Lays the rows of RTF tables out as QTextTables, one cell after another.
//
// Content goes into a table once place() is called: it opens a table at
// the cursor, or moves the cursor on to the cell after the one that
// ended, or to the first cell of a new row. A row with more cells than the
// table has columns adds columns, up to maxColumns; the cells past that
// share the last one, separated by tabs.
//
// QTextTable's own costs shape the rest. Adding rows takes time in
// proportion to the cells the table holds, so rows are added in reserve,
// reserveCells at a time, and the unused ones dropped when the table
// closes; dropping rows takes time in proportion to the square of the
// cells dropped, which the small reserve keeps small. A table of more than
// maxCellsPerTable cells goes on in a new table right after it, so that
// neither cost grows with the length of a table. All tables of a document
// together hold at most maxCells cells, reserve included: past that, the
// table closes and the builder is flattened, and the reader goes on with
// table content as plain text.
class RtfTableBuilder {
public:
    static constexpr int maxColumns = 64;
    static constexpr int reserveCells = 256;
    static constexpr int maxCellsPerTable = 8192;
    static constexpr qint64 maxCells = 500000;

    bool isOpen() const { return table_ != nullptr; }
    bool isFlattened() const { return flattened_; }
    // Whether place() would move the cursor.
    bool needsPlacing() const { return !table_ || move_ != Move::None; }

    // `columns`: how many a new table starts with.
    void place(QTextCursor &cursor, int columns);
    void endCell() { move_ = Move::NextCell; }
    void endRow() { move_ = Move::NextRow; }
    // Drops the reserve rows and puts the cursor after the table.
    void close(QTextCursor &cursor);

private:
    enum class Move { None, NextCell, NextRow };

    void open(QTextCursor &cursor, int columns);
    void moveToNextCell(QTextCursor &cursor);
    void moveToNextRow(QTextCursor &cursor);
    void continueInNewTable(QTextCursor &cursor);
    void moveToCell(QTextCursor &cursor) const;
    bool reserve(qint64 cells);

    QTextTable *table_ = nullptr;
    int row_ = 0;
    int column_ = 0;
    Move move_ = Move::None;
    qint64 cellsLeft_ = maxCells;
    bool flattened_ = false;
};
