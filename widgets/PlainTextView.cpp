/*
 * Shows a PlainTextDocument as wrapped rows, each addressed by a segment and a row inside it,
 * which rows_ lays out on demand for the current RowFormat. top_ is the first row shown, and
 * lastTop_ caches the highest top that still fills the screen. Every change of size, width or text
 * resets that cache before updateScrollBars clamps top_ to it. The vertical bar counts segments
 * rather than rows, and settingScrollBar_ keeps the view's own bar updates from being read back as
 * user scrolls. As the index grows, documentGrew lays out the changed tail again and applies any
 * selection that was waiting for its text.
 */
#include "widgets/PlainTextView.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <climits>
#include <cmath>

namespace {

constexpr int textMargin = 4;
constexpr int wheelNotch = 120; // angle delta of one notch of a wheel

int scrollBarValue(qsizetype segment)
{
    // Scroll bars take an int, so segment numbers beyond INT_MAX are capped there.
    return int(std::min<qsizetype>(segment, INT_MAX));
}

} // namespace

PlainTextView::PlainTextView(QWidget *parent)
    : SelectableTextArea(parent)
{
    rows_.reset(rowFormat());
    updateScrollBars();
}

void PlainTextView::setDocument(PlainTextDocument document)
{
    document_ = std::move(document);
    // knownSegments_ records how far the index reached when last laid out, so that documentGrew
    // can tell which segment may have changed.
    knownSegments_ = document_.segmentCount();
    pendingSelection_.reset();
    message_.clear();
    rows_.reset(rowFormat());
    lastTop_.reset();
    top_ = {};
    horizontalScrollBar()->setValue(0);
    resetCaret();
    updateScrollBars();
    searchedTextChanged(true);
}

void PlainTextView::documentGrew()
{
    const qsizetype segments = document_.segmentCount();
    // The last segment known so far may have grown; a shorter index
    // (an unfinished sequence at the old end went on) is laid out anew.
    if (segments < knownSegments_)
        rows_.reset(rowFormat());
    else
        rows_.forget(knownSegments_ - 1);
    knownSegments_ = segments;
    lastTop_.reset();
    updateScrollBars();
    // A waiting selection is applied as soon as its end falls within the text, or once indexing
    // has finished and no more text will come.
    if (pendingSelection_ && !pendsSelection(pendingSelection_->start, pendingSelection_->length))
        setSelection(pendingSelection_->start, pendingSelection_->length);
    searchedTextChanged(false);
}

void PlainTextView::setProgress(std::optional<double> fraction)
{
    progress_ = fraction;
    viewport()->update();
}

void PlainTextView::setMessage(const QString &message)
{
    message_ = message;
    viewport()->update();
}

// Beyond the text so far, while the index goes on.
bool PlainTextView::pendsSelection(qint64 start, qint64 length) const
{
    // With a negative length the selection extends backwards, so its end is the start itself:
    // start 100 with length -30 reaches only to 100.
    return std::max(start, start + length) > document_.length() && !document_.index().finished();
}

void PlainTextView::setSelection(qint64 start, qint64 length)
{
    if (pendsSelection(start, length)) {
        pendingSelection_ = Selection{start, length};
        return;
    }
    const qint64 anchor = std::clamp<qint64>(start, 0, document_.length());
    // The anchor is kept inside the text, and the length is clamped to at least -anchor so the
    // other end never falls before 0: start 5 with length -10 ends at 0.
    placeCaret(anchor, anchor + std::clamp<qint64>(length, -anchor, document_.length()));
}

void PlainTextView::setWrapWidth(int pixels)
{
    if (pixels == wrapWidth_)
        return;
    // A width of 0 means wrapping at the viewport's width; rowFormat chooses between the two.
    wrapWidth_ = std::max(0, pixels);
    relayout();
}

QRect PlainTextView::caretRectOf(qint64 position) const
{
    const RowAddress caretRow = rows_.rowOf(position);
    // A caret above the top row has no rectangle, and neither does one more rows below the top
    // than the viewport holds.
    if (caretRow < top_)
        return {};
    const auto rowsDown = rows_.rowsBetween(top_, caretRow, (viewport()->height() - 1) / rowHeight());
    if (!rowsDown)
        return {};
    const int x = qRound(textLeft() + rows_.xOf(position));
    return {x, int(*rowsDown) * rowHeight(), style()->pixelMetric(QStyle::PM_TextCursorWidth), rowHeight()};
}

std::pair<qint64, qint64> PlainTextView::rowAround(qint64 position)
{
    const RowAddress row = rows_.rowOf(position);
    const RowAddress next = rows_.moveBy(row, 1);
    // The last row has no next row to start at, so it ends at the end of the text.
    return {rows_.rowStart(row), next == row ? document_.length() : rows_.rowStart(next)};
}

std::pair<qint64, qint64> PlainTextView::paragraphAround(qint64 position)
{
    const qsizetype segment = document_.segmentAt(position);
    const qint64 start = document_.segmentStart(segment);
    return {start, start + document_.segmentLength(segment)};
}

void PlainTextView::resizeEvent(QResizeEvent *event)
{
    SelectableTextArea::resizeEvent(event);
    // Only a new width changes the rows. A new height changes only how many rows fit, and
    // therefore only the last top.
    if (rowFormat().width != rows_.format().width) {
        relayout();
    } else {
        lastTop_.reset();
        updateScrollBars();
    }
}

void PlainTextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qint64 selectionEnd = selectionStart() + selectionLength();
    const qsizetype last = lastVisibleSegment();
    // Marks are fetched once for the whole visible span and then split per segment.
    const std::vector<qint64> &marks =
        marksIn(document_.segmentStart(top_.segment), document_.segmentStart(last) + document_.segmentLength(last));
    // Drawing starts top_.row rows above the viewport, so the hidden upper rows of the top segment
    // stay out of view.
    qreal y = -qreal(top_.row) * rowHeight();
    for (qsizetype segment = top_.segment; segment <= last; ++segment) {
        const auto layout = rows_.layout(segment);
        const qint64 start = document_.segmentStart(segment);
        const qint64 length = document_.segmentLength(segment);
        // The selection is clipped to this segment and made relative to its start; a segment
        // outside the selection gets an empty range.
        const CharacterRange selection{qsizetype(std::clamp<qint64>(selectionStart() - start, 0, length)),
                                       qsizetype(std::clamp<qint64>(selectionEnd - start, 0, length))};
        layout->draw(painter, {textLeft(), y}, event->rect(), selection, palette(), segmentMarks(segment, marks),
                     markColour());
        y += qreal(layout->rowCount()) * rowHeight();
    }
    if (showsCaret())
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
    paintProgress(painter);
    paintMessage(painter);
}

qsizetype PlainTextView::lastVisibleSegment() const
{
    qsizetype segment = top_.segment;
    // y is the bottom of the segment, counted from the top of the viewport. Segments are added
    // until that bottom passes the viewport or the text runs out.
    for (qreal y = qreal(rows_.layout(segment)->rowCount() - top_.row) * rowHeight();
         y < viewport()->height() && segment + 1 < document_.segmentCount();)
        y += qreal(rows_.layout(++segment)->rowCount()) * rowHeight();
    return segment;
}

QList<CharacterRange> PlainTextView::segmentMarks(qsizetype segment, const std::vector<qint64> &marks) const
{
    const qint64 start = document_.segmentStart(segment);
    const qint64 end = start + document_.segmentLength(segment);
    QList<CharacterRange> meeting;
    for (const qint64 mark : marks) {
        // Only marks that overlap the segment are kept, clipped to it. For example, a mark at 8 of
        // length 5 in a segment from 10 to 20 gives the range 0 to 3.
        if (mark < end && mark + markLength() > start)
            meeting.append(
                {qsizetype(std::max<qint64>(mark - start, 0)), qsizetype(std::min(mark + markLength(), end) - start)});
    }
    return meeting;
}

void PlainTextView::paintProgress(QPainter &painter) const
{
    if (!progress_)
        return;
    constexpr int barHeight = 2;
    const int width = int(std::clamp(*progress_, 0.0, 1.0) * viewport()->width());
    painter.fillRect(0, 0, width, barHeight, palette().color(QPalette::Highlight));
}

void PlainTextView::paintMessage(QPainter &painter) const
{
    // The message shows only over an empty document, so it never covers text.
    if (message_.isEmpty() || document_.length() > 0)
        return;
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(textMargin, textMargin, -textMargin, -textMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, message_);
}

// The vertical scroll bar counts segments: a moved bar shows its segment
// from its first row, and the bar at its end shows the last row at the
// bottom.
void PlainTextView::scrollContentsBy(int, int dy)
{
    if (dy != 0 && !settingScrollBar_) {
        const QScrollBar *bar = verticalScrollBar();
        // A bar dragged to its end shows the last row at the bottom rather than the top of the
        // last segment, which could leave the screen half empty.
        top_ = bar->value() == bar->maximum() ? lastTop() : RowAddress{bar->value(), 0};
    }
    viewport()->update();
}

void PlainTextView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    if (angle.y() == 0) {
        SelectableTextArea::wheelEvent(event);
        return;
    }
    // Partial notches from fine-grained wheels accumulate: three events of 40 make one notch of
    // 120, and any remainder carries over to the next event.
    wheelAngle_ += angle.y();
    const int notches = wheelAngle_ / wheelNotch;
    wheelAngle_ -= notches * wheelNotch;
    // A positive angle means the wheel turned away from the user, which scrolls up, hence the
    // negation.
    scrollByRows(-qint64(notches) * QApplication::wheelScrollLines());
    event->accept();
}

RowFormat PlainTextView::rowFormat() const
{
    // Wrapping at least 1 pixel wide keeps the layout valid in a viewport narrower than its
    // margins.
    const int width = wrapWidth_ > 0 ? wrapWidth_ : viewport()->width() - 2 * textMargin;
    return {font(), qreal(std::max(1, width)), QFontMetrics(font()).lineSpacing()};
}

// Lays the text out again for the font and width, keeping the text at the
// top of the screen there.
void PlainTextView::relayout()
{
    // The position is read before the reset, while the old rows can still map top_ to it.
    const qint64 topPosition = rows_.rowStart(top_);
    rows_.reset(rowFormat());
    lastTop_.reset();
    top_ = rows_.rowOf(topPosition);
    updateScrollBars();
    viewport()->update();
}

void PlainTextView::updateScrollBars()
{
    const RowAddress last = lastTop();
    top_ = std::min(top_, last);
    QScrollBar *vertical = verticalScrollBar();
    {
        // While the bar is being set, scrollContentsBy ignores the change, so top_ keeps its row
        // within the segment.
        QScopedValueRollback setting(settingScrollBar_, true);
        vertical->setRange(0, scrollBarValue(last.segment));
        vertical->setPageStep(visibleRowCount());
        vertical->setValue(scrollBarValue(top_.segment));
    }
    QScrollBar *horizontal = horizontalScrollBar();
    // The horizontal bar has a range only for a fixed wrap width; text that wraps to the viewport
    // never needs horizontal scrolling.
    const int textWidth = wrapWidth_ > 0 ? wrapWidth_ + 2 * textMargin : 0;
    horizontal->setRange(0, std::max(0, textWidth - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
}

RowAddress PlainTextView::lastTop()
{
    // The last top is found by moving up from the last row one row less than the screen holds:
    // with 10 visible rows, 9 rows up.
    if (!lastTop_)
        lastTop_ = rows_.moveBy(rows_.lastRow(), 1 - visibleRowCount());
    return *lastTop_;
}

void PlainTextView::setTop(RowAddress top)
{
    top_ = std::min(top, lastTop());
    QScopedValueRollback setting(settingScrollBar_, true);
    verticalScrollBar()->setValue(scrollBarValue(top_.segment));
    viewport()->update();
}

void PlainTextView::scrollByRows(qint64 rows)
{
    setTop(rows_.moveBy(top_, rows));
}

int PlainTextView::visibleRowCount() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

qreal PlainTextView::textLeft() const
{
    return textMargin - horizontalScrollBar()->value();
}

void PlainTextView::ensureCaretVisible()
{
    const RowAddress caretRow = rows_.rowOf(caretPosition());
    // A caret above the screen becomes the top row. One below it becomes the bottom row, with the
    // top set that many rows above it.
    if (caretRow < top_) {
        setTop(caretRow);
    } else {
        const RowAddress highestTop = rows_.moveBy(caretRow, 1 - visibleRowCount());
        if (top_ < highestTop)
            setTop(highestTop);
    }
    QScrollBar *horizontal = horizontalScrollBar();
    const qreal x = textMargin + rows_.xOf(caretPosition());
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth);
    // Horizontally, the view scrolls just enough to keep the caret and a margin on either side
    // within the viewport.
    if (x - textMargin < horizontal->value())
        horizontal->setValue(int(std::floor(x)) - textMargin);
    else if (x + caretWidth + textMargin > horizontal->value() + viewport()->width())
        horizontal->setValue(int(std::ceil(x)) + caretWidth + textMargin - viewport()->width());
}

// A segment is a line, or a part of a line too long to show whole.
void PlainTextView::revealCaretLine()
{
    const RowAddress caretRow = rows_.rowOf(caretPosition());
    const int rowsBelow = rows_.layout(caretRow.segment)->rowCount() - 1 - caretRow.row;
    const qreal offset = caretRowOffset(visibleRowCount(), caretRow.row, 1, rowsBelow);
    setTop(rows_.moveBy(caretRow, -qint64(offset)));
}

qint64 PlainTextView::caretTarget(CaretMove move)
{
    const qint64 caret = caretPosition();
    switch (move) {
    case CaretMove::PreviousCharacter:
        return caret - 1;
    case CaretMove::NextCharacter:
        return caret + 1;
    case CaretMove::PreviousLine:
        return rowMoveTarget(-1);
    case CaretMove::NextLine:
        return rowMoveTarget(1);
    case CaretMove::LineStart:
        return rows_.rowStart(rows_.rowOf(caret));
    case CaretMove::LineEnd:
        return rows_.rowCaretEnd(rows_.rowOf(caret));
    case CaretMove::PreviousPage:
        return rowMoveTarget(-visibleRowCount());
    case CaretMove::NextPage:
        return rowMoveTarget(visibleRowCount());
    case CaretMove::TextStart:
        return 0;
    case CaretMove::TextEnd:
        return document_.length();
    }
    // A move not covered by the switch leaves the caret where it is.
    return caret;
}

// Up from the first row goes to the start of the text, down from the last
// to its end.
qint64 PlainTextView::rowMoveTarget(qint64 rows) const
{
    const RowAddress from = rows_.rowOf(caretPosition());
    const RowAddress to = rows_.moveBy(from, rows);
    // moveBy gives back the same row when it cannot move, which happens at the first or last row.
    if (to == from)
        return rows < 0 ? 0 : document_.length();
    // goalX keeps the column that the caret aimed for across rows of different lengths.
    return rows_.positionAt(to, *goalX());
}

// A point above or below the viewport gives a row as far above or below
// the screen.
qint64 PlainTextView::positionAt(QPointF point)
{
    // floor rounds a point above the viewport down, so y = -1 lies one row above the top rather
    // than in it.
    const RowAddress row = rows_.moveBy(top_, qint64(std::floor(point.y() / rowHeight())));
    return rows_.positionAt(row, point.x() - textLeft());
}

std::pair<qint64, qint64> PlainTextView::wordAt(qint64 position)
{
    const qsizetype segment = document_.segmentAt(position);
    const qint64 start = document_.segmentStart(segment);
    const CharacterRange word = rows_.layout(segment)->wordAt(position - start);
    return {start + word.from, start + word.to};
}
