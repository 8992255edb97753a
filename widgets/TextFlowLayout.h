#pragma once

#include "widgets/TableGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFrame>

#include <unordered_map>

// One piece of a frame's content: a block, or a frame (a table) in it.
struct FlowItem {
    QTextBlock block;
    QTextFrame *frame = nullptr;

    static FlowItem at(const QTextFrame::iterator &it) { return {it.currentBlock(), it.currentFrame()}; }
};

// Lays out, draws and hit-tests one top-level item of a document at a time:
// a block, or a table whole (its cells' blocks and the tables nested in
// them). Places are in the coordinates of the item's own top, so that an
// item keeps its lines while the items above it change their heights.
class TextFlowLayout {
public:
    // The space above `item` when `previous` (invalid for none) is the item
    // before it in the same flow: adjoining block margins collapse.
    static qreal gapBefore(const FlowItem &previous, const FlowItem &item);

    // Lays out `item` with its top-left at `origin` in a column `width`
    // wide (0: no wrapping). Returns its height.
    qreal layOut(const FlowItem &item, QPointF origin, qreal width);
    bool isLaidOut(const FlowItem &item) const;
    // Clears the lines and places of a laid-out item.
    void forget(const FlowItem &item);

    void draw(QPainter *painter, QPointF offset, const FlowItem &item,
              const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth) const;
    // The document position nearest `point` in a laid-out item.
    int positionAt(const FlowItem &item, QPointF point) const;
    // The place of a laid-out table; null when it is not laid out.
    const TableGeometry *table(const QTextFrame *frame) const;
    // The right edge of the widest table laid out so far: fixed column
    // widths may reach past the column the text wraps in.
    qreal widestRight() const { return widestRight_; }

private:
    qreal layOutFlow(QTextFrame::iterator it, QPointF origin, qreal width);
    qreal layOutTable(QTextTable *table, QPointF origin, qreal width);
    void drawFlow(QPainter *painter, QPointF offset, QTextFrame::iterator it,
                  const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth) const;
    void drawTable(QPainter *painter, QPointF offset, QTextTable *table,
                   const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth) const;
    int positionInFlow(QTextFrame::iterator it, QPointF point) const;
    qreal topOf(const FlowItem &item) const;
    void forgetTables(const QTextFrame *frame);

    std::unordered_map<const QTextFrame *, TableGeometry> tables_;
    qreal widestRight_ = 0;
};
