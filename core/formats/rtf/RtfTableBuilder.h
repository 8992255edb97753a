#pragma once

#include "core/formats/rtf/RtfRowDefinition.h"

#include <QTextCursor>
#include <QtGlobal>

#include <vector>

class QTextTable;

// What all tables of a document may still take, shared by the builders of
// its tables.
struct RtfTableBudget {
    qint64 cellsLeft;
    qint64 mergedCellsLeft;
    bool flattened = false;
};

// Lays the rows of RTF tables out as QTextTables, one cell after another,
// tables inside cells up to maxDepth deep.
//
// Content goes into a table once place() is called: it opens a table at
// the cursor, or moves the cursor on to the cell after the one that
// ended, or to the first cell of a new row, opening and closing the tables
// inside cells down to the depth of the content. A row with more cells
// than the table has columns adds columns, up to maxColumns; the cells
// past that share the last one, separated by tabs.
//
// An outermost table's columns are the distinct right edges (\cellx) of
// its rows, at their widths: a cell that spans several of them is merged
// across them, and a new edge between two the table has splits a column,
// in its first maxRowsForNewEdges rows. Nested tables take their cells one
// after another, as their rows are defined only after their cells. Merged
// cells (\clmrg, \clvmrg) join the cell before them, or the one above
// them when they hold nothing.
//
// QTextTable's own costs shape the rest. Adding rows takes time in
// proportion to the cells the table holds, so rows are added in reserve,
// reserveCells at a time, and the unused ones dropped when the table
// closes; dropping rows takes time in proportion to the square of the
// cells dropped, which the small reserve keeps small. A table of more than
// maxCellsPerTable cells goes on in a new table right after it, so that
// neither cost grows with the length of a table, nor the time a view takes
// to lay out the table it shows (some 100 to 200 µs a cell). All tables
// of a document together hold at most maxCells cells, reserve included:
// past that, the tables close and the builder is flattened, and the reader
// goes on with table content as plain text. Merging cells and splitting columns take
// time in proportion to the table's cells: all of them together may cost
// at most maxMergedCells, past which cells stay apart.
class RtfTableBuilder {
public:
    static constexpr int maxColumns = 64;
    static constexpr int reserveCells = 256;
    static constexpr int maxCellsPerTable = 512;
    static constexpr qint64 maxCells = 500000;
    static constexpr int maxDepth = 3;
    static constexpr int maxRowsForNewEdges = 8;
    static constexpr qint64 maxMergedCells = 20000000;

    static RtfTableBudget documentBudget() { return {maxCells, maxMergedCells}; }

    explicit RtfTableBuilder(RtfTableBudget &budget)
        : budget_(budget)
    {
    }

    bool isOpen() const { return !levels_.empty(); }
    bool isFlattened() const { return budget_.flattened; }
    // Whether place() would move the cursor for content `depth` tables deep.
    bool needsPlacing(int depth) const;
    // Whether place() would open a table.
    bool opensTable(int depth) const { return std::min(depth, maxDepth) > int(levels_.size()); }

    // `row`: the definition of the outermost table's current row.
    void place(QTextCursor &cursor, int depth, const RtfRowDefinition &row);
    // End the cell or row of the table `depth` deep, if it is open; false
    // when nothing ended.
    bool endCell(int depth);
    bool endRow(int depth);
    // Drops the reserve rows and puts the cursor after the outermost table.
    void close(QTextCursor &cursor);

private:
    enum class Move { None, NextCell, NextRow };

    struct Span {
        int first = 0;
        int columns = 1;
    };

    struct Level {
        QTextTable *table = nullptr;
        int row = 0;
        int column = 0;
        int cell = 0; // in the row
        Move move = Move::None;
        bool rowsMerged = false;              // QTextTable splits no column across merged rows safely
        int left = 0;                         // the first row's left edge, in twips
        std::vector<int> edges;               // the columns' right edges, in twips, as far as rows define them
        std::vector<RtfCellDefinition> cells; // of the current row
        std::vector<Span> spans;              // of the current row's defined cells
    };

    void open(QTextCursor &cursor, const RtfRowDefinition &row, int columns);
    void closeLevel(QTextCursor &cursor);
    void move(QTextCursor &cursor, const RtfRowDefinition &row);
    void moveToNextCell(QTextCursor &cursor);
    void moveToNextRow(QTextCursor &cursor, const RtfRowDefinition &row);
    void continueInNewTable(QTextCursor &cursor, const RtfRowDefinition &row);
    void startRow(QTextCursor &cursor, const RtfRowDefinition &row);
    void spanColumns(Level &level);
    int columnEndingAt(Level &level, int edge);
    void splitColumn(Level &level, int column);
    void joinMergedCell(Level &level);
    bool merge(QTextTable &table, int row, int column, int rows, int columns);
    void setColumnWidths(const Level &level);
    void moveToCell(QTextCursor &cursor) const;
    bool reserve(qint64 cells);
    bool reserveMerge(const QTextTable &table);

    std::vector<Level> levels_; // the outermost table first
    RtfTableBudget &budget_;
};
