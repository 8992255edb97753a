#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

// One block's lines, in the block's own QTextLayout, which takes the text
// and the formats from the document. The layout's position is the left of
// the block's column and its top, within its top-level item; the lines sit
// in it after the block's margins and indents.
namespace BlockLines {

// The space between two blocks one below the other: adjoining margins
// collapse into the larger one.
qreal gapBetween(const QTextBlockFormat &above, const QTextBlockFormat &below);

// Lays out `block` in a column `width` wide whose top-left is `origin`;
// a width of 0 or less does not wrap. Returns the block's height.
qreal layOut(const QTextBlock &block, QPointF origin, qreal width);

bool isLaidOut(const QTextBlock &block);
// The height of a laid-out block.
qreal height(const QTextBlock &block);

// Draws a laid-out block shifted by `offset`, with the selections and the
// caret of `context` that fall in it.
void draw(QPainter *painter, QPointF offset, const QTextBlock &block,
          const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth);

// The document position nearest `point` in a laid-out block, the point in
// the coordinates of the block's layout's position.
int positionAt(const QTextBlock &block, QPointF point);
// Whether `point`, as for positionAt, is on the text of one of the lines.
bool isOnText(const QTextBlock &block, QPointF point);

} // namespace BlockLines
