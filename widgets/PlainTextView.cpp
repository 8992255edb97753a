#include "widgets/PlainTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <climits>
#include <cmath>

namespace {

constexpr int textMargin = 4;
constexpr int dragScrollIntervalMs = 50;
constexpr int wheelNotch = 120; // angle delta of one notch of a wheel

int scrollBarValue(qsizetype segment)
{
    return int(std::min<qsizetype>(segment, INT_MAX));
}

} // namespace

PlainTextView::PlainTextView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    rows_.reset(rowFormat());
    updateScrollBars();
}

void PlainTextView::setDocument(PlainTextDocument document)
{
    document_ = std::move(document);
    knownSegments_ = document_.segmentCount();
    pendingSelection_.reset();
    message_.clear();
    rows_.reset(rowFormat());
    lastTop_.reset();
    top_ = {};
    caretPlaced_ = false;
    goalX_.reset();
    horizontalScrollBar()->setValue(0);
    select(0, 0);
    updateScrollBars();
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
    if (pendingSelection_ && !pendsSelection(pendingSelection_->start, pendingSelection_->length))
        setSelection(pendingSelection_->start, pendingSelection_->length);
    viewport()->update();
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
    return std::max(start, start + length) > document_.length() && !document_.index().finished();
}

void PlainTextView::setSelection(qint64 start, qint64 length)
{
    if (pendsSelection(start, length)) {
        pendingSelection_ = Selection{start, length};
        return;
    }
    const qint64 anchor = std::clamp<qint64>(start, 0, document_.length());
    caretPlaced_ = true;
    goalX_.reset();
    select(anchor, anchor + std::clamp<qint64>(length, -anchor, document_.length()));
}

QString PlainTextView::selectedText() const
{
    return document_.text(selectionStart(), selectionLength());
}

void PlainTextView::copy() const
{
    if (selectionLength() > 0)
        QGuiApplication::clipboard()->setText(selectedText());
}

void PlainTextView::setWrapWidth(int pixels)
{
    if (pixels == wrapWidth_)
        return;
    wrapWidth_ = std::max(0, pixels);
    relayout();
}

QRect PlainTextView::caretRect() const
{
    const RowAddress caretRow = rows_.rowOf(caret_);
    if (caretRow < top_)
        return {};
    const auto rowsDown = rows_.rowsBetween(top_, caretRow, (viewport()->height() - 1) / rowHeight());
    if (!rowsDown)
        return {};
    const int x = qRound(textLeft() + rows_.xOf(caret_));
    return {x, int(*rowsDown) * rowHeight(), style()->pixelMetric(QStyle::PM_TextCursorWidth), rowHeight()};
}

// Copying and selecting all go to the view before any shortcut of the
// window around it.
bool PlainTextView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void PlainTextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void PlainTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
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
    qreal y = -qreal(top_.row) * rowHeight();
    for (qsizetype segment = top_.segment; segment < document_.segmentCount() && y < viewport()->height(); ++segment) {
        const auto layout = rows_.layout(segment);
        const qint64 start = document_.segmentStart(segment);
        const qint64 length = document_.segmentLength(segment);
        const CharacterRange selection{qsizetype(std::clamp<qint64>(selectionStart() - start, 0, length)),
                                       qsizetype(std::clamp<qint64>(selectionEnd - start, 0, length))};
        layout->draw(painter, {textLeft(), y}, event->rect(), selection, palette());
        y += qreal(layout->rowCount()) * rowHeight();
    }
    if (hasFocus() || caretPlaced_)
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
    paintProgress(painter);
    paintMessage(painter);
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
        top_ = bar->value() == bar->maximum() ? lastTop() : RowAddress{bar->value(), 0};
    }
    viewport()->update();
}

void PlainTextView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PlainTextView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void PlainTextView::keyPressEvent(QKeyEvent *event)
{
    struct KeyMove {
        QKeySequence::StandardKey key;
        Move move;
        bool extend;
    };
    static constexpr KeyMove keyMoves[] = {
        {QKeySequence::MoveToPreviousChar, Move::PreviousCharacter, false},
        {QKeySequence::MoveToNextChar, Move::NextCharacter, false},
        {QKeySequence::MoveToPreviousLine, Move::PreviousRow, false},
        {QKeySequence::MoveToNextLine, Move::NextRow, false},
        {QKeySequence::MoveToStartOfLine, Move::RowStart, false},
        {QKeySequence::MoveToEndOfLine, Move::RowEnd, false},
        {QKeySequence::MoveToPreviousPage, Move::PreviousPage, false},
        {QKeySequence::MoveToNextPage, Move::NextPage, false},
        {QKeySequence::MoveToStartOfDocument, Move::TextStart, false},
        {QKeySequence::MoveToEndOfDocument, Move::TextEnd, false},
        {QKeySequence::SelectPreviousChar, Move::PreviousCharacter, true},
        {QKeySequence::SelectNextChar, Move::NextCharacter, true},
        {QKeySequence::SelectPreviousLine, Move::PreviousRow, true},
        {QKeySequence::SelectNextLine, Move::NextRow, true},
        {QKeySequence::SelectStartOfLine, Move::RowStart, true},
        {QKeySequence::SelectEndOfLine, Move::RowEnd, true},
        {QKeySequence::SelectPreviousPage, Move::PreviousPage, true},
        {QKeySequence::SelectNextPage, Move::NextPage, true},
        {QKeySequence::SelectStartOfDocument, Move::TextStart, true},
        {QKeySequence::SelectEndOfDocument, Move::TextEnd, true},
    };
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        goalX_.reset();
        select(0, document_.length());
        return;
    }
    for (const KeyMove &keyMove : keyMoves) {
        if (event->matches(keyMove.key)) {
            moveCaretBy(keyMove.move, keyMove.extend);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PlainTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_.reset();
    moveCaret(positionAt(event->position()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void PlainTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    dragPoint_ = event->position();
    moveCaret(positionAt(dragPoint_), true);
    if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height())
        dragScroll_.start(dragScrollIntervalMs, this);
    else
        dragScroll_.stop();
}

void PlainTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    dragScroll_.stop();
}

void PlainTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    goalX_.reset();
    selectWordAt(positionAt(event->position()));
}

void PlainTextView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    if (angle.y() == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    wheelAngle_ += angle.y();
    const int notches = wheelAngle_ / wheelNotch;
    wheelAngle_ -= notches * wheelNotch;
    scrollByRows(-qint64(notches) * QApplication::wheelScrollLines());
    event->accept();
}

// Each tick the caret goes as far beyond the edge as the pointer is, which
// scrolls the view that far.
void PlainTextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == dragScroll_.timerId())
        moveCaret(positionAt(dragPoint_), true);
    else
        QAbstractScrollArea::timerEvent(event);
}

RowFormat PlainTextView::rowFormat() const
{
    const int width = wrapWidth_ > 0 ? wrapWidth_ : viewport()->width() - 2 * textMargin;
    return {font(), qreal(std::max(1, width)), QFontMetrics(font()).lineSpacing()};
}

// Lays the text out again for the font and width, keeping the text at the
// top of the screen there.
void PlainTextView::relayout()
{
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
        QScopedValueRollback setting(settingScrollBar_, true);
        vertical->setRange(0, scrollBarValue(last.segment));
        vertical->setPageStep(visibleRowCount());
        vertical->setValue(scrollBarValue(top_.segment));
    }
    QScrollBar *horizontal = horizontalScrollBar();
    const int textWidth = wrapWidth_ > 0 ? wrapWidth_ + 2 * textMargin : 0;
    horizontal->setRange(0, std::max(0, textWidth - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
}

RowAddress PlainTextView::lastTop()
{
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
    const RowAddress caretRow = rows_.rowOf(caret_);
    if (caretRow < top_) {
        setTop(caretRow);
    } else {
        const RowAddress highestTop = rows_.moveBy(caretRow, 1 - visibleRowCount());
        if (top_ < highestTop)
            setTop(highestTop);
    }
    QScrollBar *horizontal = horizontalScrollBar();
    const qreal x = textMargin + rows_.xOf(caret_);
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth);
    if (x - textMargin < horizontal->value())
        horizontal->setValue(int(std::floor(x)) - textMargin);
    else if (x + caretWidth + textMargin > horizontal->value() + viewport()->width())
        horizontal->setValue(int(std::ceil(x)) + caretWidth + textMargin - viewport()->width());
}

void PlainTextView::select(qint64 anchor, qint64 caret)
{
    pendingSelection_.reset();
    anchor = std::clamp<qint64>(anchor, 0, document_.length());
    caret = std::clamp<qint64>(caret, 0, document_.length());
    const bool changed = anchor != anchor_ || caret != caret_;
    anchor_ = anchor;
    caret_ = caret;
    ensureCaretVisible();
    viewport()->update();
    if (changed)
        emit selectionChanged();
}

void PlainTextView::moveCaretBy(Move move, bool extend)
{
    const bool vertical =
        move == Move::PreviousRow || move == Move::NextRow || move == Move::PreviousPage || move == Move::NextPage;
    if (!vertical)
        goalX_.reset();
    else if (!goalX_)
        goalX_ = rows_.xOf(caret_);
    if (move == Move::PreviousPage)
        scrollByRows(-visibleRowCount());
    else if (move == Move::NextPage)
        scrollByRows(visibleRowCount());
    moveCaret(caretTarget(move), extend);
}

qint64 PlainTextView::caretTarget(Move move) const
{
    switch (move) {
    case Move::PreviousCharacter:
        return caret_ - 1;
    case Move::NextCharacter:
        return caret_ + 1;
    case Move::PreviousRow:
        return rowMoveTarget(-1);
    case Move::NextRow:
        return rowMoveTarget(1);
    case Move::RowStart:
        return rows_.rowStart(rows_.rowOf(caret_));
    case Move::RowEnd:
        return rows_.rowCaretEnd(rows_.rowOf(caret_));
    case Move::PreviousPage:
        return rowMoveTarget(-visibleRowCount());
    case Move::NextPage:
        return rowMoveTarget(visibleRowCount());
    case Move::TextStart:
        return 0;
    case Move::TextEnd:
        return document_.length();
    }
    return caret_;
}

// Up from the first row goes to the start of the text, down from the last
// to its end.
qint64 PlainTextView::rowMoveTarget(qint64 rows) const
{
    const RowAddress from = rows_.rowOf(caret_);
    const RowAddress to = rows_.moveBy(from, rows);
    if (to == from)
        return rows < 0 ? 0 : document_.length();
    return rows_.positionAt(to, *goalX_);
}

// A point above or below the viewport gives a row as far above or below
// the screen.
qint64 PlainTextView::positionAt(QPointF point) const
{
    const RowAddress row = rows_.moveBy(top_, qint64(std::floor(point.y() / rowHeight())));
    return rows_.positionAt(row, point.x() - textLeft());
}

void PlainTextView::selectWordAt(qint64 position)
{
    const qsizetype segment = document_.segmentAt(position);
    const qint64 start = document_.segmentStart(segment);
    const CharacterRange word = rows_.layout(segment)->wordAt(position - start);
    select(start + word.from, start + word.to);
}
