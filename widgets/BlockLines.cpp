/*
 * Lays out, measures, draws and hit-tests one QTextBlock through the block's own QTextLayout.
 * layOut must run first: height, draw, positionAt and isOnText all read the lines it leaves in the
 * layout, and isLaidOut tells whether any are there. optionFor turns the block format into the
 * layout's text option. Each line advances by the block format's line-height rule, applied to the
 * line's natural height rounded up.
 */
#include "widgets/BlockLines.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace BlockLines {

namespace {

// Starts from the document's default option so document-wide settings carry over. Alignment is
// replaced only when the block sets one, mapped to a visual left or right for the block's
// direction.
QTextOption optionFor(const QTextBlock &block, bool wraps)
{
    const QTextBlockFormat format = block.blockFormat();
    QTextOption option = block.document()->defaultTextOption();
    option.setTextDirection(block.textDirection());
    option.setTabs(format.tabPositions());
    if (format.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(QStyle::visualAlignment(block.textDirection(), format.alignment()));
    if (!wraps || format.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    return option;
}

} // namespace

qreal gapBetween(const QTextBlockFormat &above, const QTextBlockFormat &below)
{
    return std::max(above.bottomMargin(), below.topMargin());
}

qreal layOut(const QTextBlock &block, QPointF origin, qreal width)
{
    QTextLayout *layout = block.layout();
    // A hidden block has its lines cleared, so isLaidOut is false for it and it takes no height.
    if (!block.isVisible()) {
        layout->clearLayout();
        return 0;
    }
    const QTextBlockFormat format = block.blockFormat();
    const bool wraps = width > 0;
    layout->setTextOption(optionFor(block, wraps));
    layout->setPosition(origin);
    // The indent goes on the leading side: the left for left-to-right text, the right otherwise.
    const qreal indent = format.indent() * block.document()->indentWidth();
    const bool leftToRight = block.textDirection() == Qt::LeftToRight;
    const qreal left = format.leftMargin() + (leftToRight ? indent : 0);
    const qreal right = format.rightMargin() + (leftToRight ? 0 : indent);
    // Unwrapped lines get all the room there is, as a plain-text layout does.
    const qreal room = wraps ? std::max<qreal>(width - left - right, 0) : qreal(INT_MAX);

    qreal y = 0;
    qreal bottom = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        const qreal textIndent = line.lineNumber() == 0 ? format.textIndent() : 0;
        line.setLineWidth(std::max<qreal>(room - textIndent, 0));
        line.setPosition(QPointF(left + (leftToRight ? textIndent : 0), y));
        // The natural height is ascent plus descent plus any positive leading, rounded up. For
        // example, 11.2 + 3.1 + 0 gives 15.
        const qreal rawHeight = std::ceil(line.ascent() + line.descent() + std::max<qreal>(line.leading(), 0));
        bottom = y + line.height();
        // y steps by the format's line height, which may be less than the line itself. bottom
        // keeps the last line's real bottom, so the height returned covers both.
        y += format.lineHeight(rawHeight, 1);
    }
    layout->endLayout();
    return std::max(y, bottom);
}

bool isLaidOut(const QTextBlock &block)
{
    return block.layout()->lineCount() > 0;
}

qreal height(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    const int lines = layout->lineCount();
    if (lines == 0)
        return 0;
    const QTextBlockFormat format = block.blockFormat();
    const QTextLine last = layout->lineAt(lines - 1);
    const qreal rawHeight = std::ceil(last.ascent() + last.descent() + std::max<qreal>(last.leading(), 0));
    // Gets from the last line the same value layOut returned, without laying the block out again.
    return std::max(last.y() + format.lineHeight(rawHeight, 1), last.y() + last.height());
}

void draw(QPainter *painter, QPointF offset, const QTextBlock &block,
          const QAbstractTextDocumentLayout::PaintContext &context, int cursorWidth)
{
    QTextLayout *layout = block.layout();
    const int start = block.position();
    const int end = start + block.length();
    const QTextBlockFormat format = block.blockFormat();
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        // The background fills the layout's bounding rect, moved to the layout's position plus
        // offset.
        const QRectF area = layout->boundingRect().translated(layout->position() + offset);
        painter->fillRect(area, format.background());
    }
    QList<QTextLayout::FormatRange> selections;
    for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
        // Each selection is clipped to the block and made block-relative. For example, a selection
        // from 5 to 30 over a block at 20 of length 15 gives a range starting at 0 with length 10.
        const int from = std::max(selection.cursor.selectionStart(), start);
        const int to = std::min(selection.cursor.selectionEnd(), end);
        if (from < to)
            selections.append({from - start, to - from, selection.format});
    }
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, offset, selections, context.clip);
    // The caret is drawn only when its position lies in this block; position end already belongs
    // to the next block.
    if (context.cursorPosition >= start && context.cursorPosition < end)
        layout->drawCursor(painter, offset, context.cursorPosition - start, cursorWidth);
}

int positionAt(const QTextBlock &block, QPointF point)
{
    const QTextLayout *layout = block.layout();
    const QPointF inside = point - layout->position();
    const int lines = layout->lineCount();
    for (int index = 0; index < lines; ++index) {
        const QTextLine line = layout->lineAt(index);
        if (inside.y() < line.y() + line.height() || index == lines - 1)
            return block.position() + line.xToCursor(inside.x());
    }
    // Reached only when the block has no lines.
    return block.position();
}

bool isOnText(const QTextBlock &block, QPointF point)
{
    const QTextLayout *layout = block.layout();
    const QPointF inside = point - layout->position();
    for (int index = 0; index < layout->lineCount(); ++index) {
        // naturalTextRect covers only the text, so a point in the empty space after a short line
        // is not on text.
        if (layout->lineAt(index).naturalTextRect().contains(inside))
            return true;
    }
    return false;
}

} // namespace BlockLines
