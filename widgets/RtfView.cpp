/*
 * Shows an RtfDocument in a scrolling area, drawing from an RtfItemLayout that lays out each
 * paragraph or table only when something needs it and estimates the rest. The screen's place is
 * held in top_ as an item and an offset into its box rather than as a pixel y. Scrolling near the
 * screen then walks real heights, while the scroll bar works over estimated ones, and
 * settingScrollBar_ keeps the view's own bar updates from being taken as moves by the user.
 * Selection calls count characters and convert through the document's surrogatePairs, and file
 * positions go through byteOffsets_ and the document's sources. Drawing, hit tests and caret moves
 * each lay out the item they touch and remeasure a table item after using it.
 */
#include "widgets/RtfView.h"

#include "core/formats/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int viewMargin = 4;
// Vertical moves that land on the caret's own line again (in the space
// between paragraphs, or beside a taller cell) go on by half a line, this
// often.
constexpr int lineMoveTries = 16;
// How far the scroll bar may move for the view to follow it over the real
// heights of what it passes.
constexpr int nearScrollScreens = 3;

// The scroll bar holds ints while content y is a qreal: -3 gives 0, 12.6 gives 13, and anything
// past INT_MAX stops there.
int scrollBarValue(qreal y)
{
    return int(std::clamp<qreal>(std::round(y), 0, INT_MAX));
}

} // namespace

RtfView::RtfView(QWidget *parent)
    : SelectableTextArea(parent)
{
    clear();
}

RtfView::~RtfView() = default;

void RtfView::load(const QByteArray &bytes)
{
    // given counts the bytes already handed out. Each call copies at most capacity, and once all
    // are given it returns 0, the end of the input.
    qsizetype given = 0;
    load([&](char *buffer, qsizetype capacity) {
        const qsizetype length = std::min(capacity, bytes.size() - given);
        std::memcpy(buffer, bytes.constData() + given, size_t(length));
        given += length;
        return length;
    }, bytes.size());
}

void RtfView::load(const RtfTokenizer::ChunkReader &read, qint64 size)
{
    Utf8ByteOffsets byteOffsets;
    RtfReadResult result = readRtf([&](char *buffer, qsizetype capacity) {
        const qsizetype length = read(buffer, capacity);
        // Every chunk read is also fed to byteOffsets, so the map from search characters to file
        // bytes is built in the same single pass. A failed read, with its negative length, feeds
        // nothing.
        byteOffsets.feed(QByteArrayView(buffer, std::max<qsizetype>(length, 0)));
        return length;
    }, size);
    byteOffsets.finish();
    document_ = std::make_unique<RtfDocument>(std::move(result.document));
    byteOffsets_ = std::move(byteOffsets);
    // Everything tied to the old document is reset. The caret is reset before relayout so that
    // relayout's ensureCaretVisible works on the new caret. Dropping searchedText_ makes the next
    // search build its text from the new document.
    top_ = {};
    resetCaret();
    horizontalScrollBar()->setValue(0);
    relayout();
    searchedText_.reset();
    searchedTextChanged(true);
}

std::vector<qint64> RtfView::occurrencesOnScreen(qint64 from, qint64 to)
{
    // The end is pushed out by markLength() - 1 characters so an occurrence that starts before
    // `to` but ends after it is still found whole. With from 100, to 200 and a mark of 5, the text
    // runs to character 204, and an occurrence found at 7 in that text is returned as 107.
    const QString shown = textBetween(positionAfter(from), positionAfter(to + markLength() - 1));
    std::vector<qint64> found =
        DocumentSearch(soughtText(), PlainTextDocument(shown.toUtf8())).occurrencesIn(0, to - from);
    for (qint64 &at : found)
        at += from;
    return found;
}

PlainTextDocument RtfView::searchedText() const
{
    // The whole text is built once per document and kept, so repeated searches don't convert the
    // document again.
    if (!searchedText_)
        searchedText_ = PlainTextDocument(toPlainText().toUtf8());
    return *searchedText_;
}

qint64 RtfView::charactersBefore(qint64 position) const
{
    return document_->surrogatePairs().charactersBefore(int(position));
}

qint64 RtfView::positionAfter(qint64 characters) const
{
    // A negative character count is taken as 0, and a count past the end gives lastPosition().
    return std::min<qint64>(document_->surrogatePairs().positionAfter(std::max<qint64>(0, characters)), lastPosition());
}

void RtfView::setSelection(qint64 start, qint64 length)
{
    placeCaret(positionAfter(start), positionAfter(start + length));
}

void RtfView::showFilePosition(qint64 position)
{
    // A character of the search is turned into its byte in the file, and then into the first
    // document position shown from that byte or after it.
    const int shown = document_->sources().documentPositionAt(byteOffsets_.byteOffset(position));
    placeCaret(shown, shown);
}

void RtfView::setWrapWidth(int pixels)
{
    pixels = std::max(0, pixels);
    // With the width unchanged the layout is kept, since relayout drops every item's real height.
    if (pixels == wrapWidth_)
        return;
    wrapWidth_ = pixels;
    relayout();
}

QRect RtfView::caretRectAt(qint64 position)
{
    const QRectF inContent = caretRectInContent(int(position));
    const QRect shown(int(std::floor(inContent.x() + textLeft())),
                      int(std::floor(inContent.y() - screenTop() + viewMargin)),
                      style()->pixelMetric(QStyle::PM_TextCursorWidth), int(std::ceil(inContent.height())));
    // An empty rect means the caret is outside the viewport, so it is not drawn.
    return shown.intersects(viewport()->rect()) ? shown : QRect();
}

qint64 RtfView::positionAt(QPointF point)
{
    // This undoes caretRectAt's mapping: it removes the margin and the horizontal scroll, then
    // adds the screen's top in content pixels.
    return positionAtContent({point.x() - textLeft(), point.y() - viewMargin + screenTop()});
}

// The last row of a paragraph ends after its paragraph's end.
std::pair<qint64, qint64> RtfView::rowAround(qint64 position)
{
    const auto [paragraphStart, paragraphEnd] = paragraphAround(position);
    const qsizetype item = caretItem(int(position));
    const QTextCursor cursor = itemCursor(item, int(position));
    const QTextLine line = cursor.block().layout()->lineForTextPosition(cursor.positionInBlock());
    // With no valid line, or on the block's last line, the row runs to the paragraph's end as
    // paragraphAround gives it.
    if (!line.isValid() || line.lineNumber() == cursor.block().layout()->lineCount() - 1)
        return {paragraphStart + (line.isValid() ? line.textStart() : 0), paragraphEnd};
    return {paragraphStart + line.textStart(), paragraphStart + line.textStart() + line.textLength()};
}

std::pair<qint64, qint64> RtfView::paragraphAround(qint64 position)
{
    const qsizetype item = caretItem(int(position));
    const QTextBlock block = itemCursor(item, int(position)).block();
    const int start = document_->itemPosition(item) + block.position();
    // A block's length counts its closing separator, so the end lies after it, except where that
    // would pass lastPosition().
    return {start, std::min(start + block.length(), lastPosition())};
}

void RtfView::resizeEvent(QResizeEvent *event)
{
    SelectableTextArea::resizeEvent(event);
    // Only a change of the wrap width needs a new layout. With a fixed wrapWidth_, or a resize
    // that changes only the height, just the scroll ranges are updated.
    if (textWidth() != int(std::lround(layout_.textWidth())))
        relayout();
    else
        updateScrollBars();
}

void RtfView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const qreal total = layout_.totalHeight();
    const qreal width = layout_.width();
    qreal boxTop = viewMargin - top_.offset;
    // The first pass lays out every item that reaches the screen, so their real heights are known
    // and `after` is the first item below the screen before any marks are asked for.
    qsizetype after = top_.item;
    for (; after < layout_.itemCount() && boxTop < viewport()->height(); ++after) {
        layout_.layOut(after);
        boxTop += layout_.height(after);
    }
    // Past the last item the range ends one character beyond the text, so a mark that ends at the
    // very end is still asked for.
    const qint64 endCharacter = after < layout_.itemCount() ? charactersBefore(document_->itemPosition(after))
                                                            : charactersBefore(endPosition()) + 1;
    const std::vector<qint64> &marks =
        marksIn(charactersBefore(document_->itemPosition(std::min(top_.item, after))), endCharacter);
    boxTop = viewMargin - top_.offset;
    for (qsizetype item = top_.item; item < after; ++item) {
        drawItem(painter, item, boxTop, event->rect(), marks);
        boxTop += layout_.height(item);
    }
    // Items laid out for the first time changed the document's size.
    if (layout_.totalHeight() != total || layout_.width() != width)
        QTimer::singleShot(0, this, &RtfView::updateScrollBars);
}

// The user moved the bar. Within a few screens the view moves as far as
// the bar, over the real heights of the items it passes; further, the
// screen's top goes where the bar points among the estimated heights.
void RtfView::scrollContentsBy(int, int dy)
{
    // Changes the view makes to the bar itself run with settingScrollBar_ set and are not taken as
    // moves by the user.
    if (dy != 0 && !settingScrollBar_) {
        const qreal y = verticalScrollBar()->value();
        const qreal moved = y - screenTop();
        // With a viewport 500 pixels high, a move of up to 1,500 pixels walks the items one by one
        // over their real heights, and a longer one jumps to the estimated place.
        if (std::abs(moved) <= nearScrollScreens * viewport()->height()) {
            moveTopBy(moved);
            QScopedValueRollback setting(settingScrollBar_, true);
            // After the walk, the real heights may put the screen's top elsewhere than the bar's
            // value, so the bar is set to match. The guard keeps that set from coming back in
            // here.
            verticalScrollBar()->setValue(scrollBarValue(screenTop()));
        } else {
            const qsizetype item = layout_.itemAt(y);
            top_ = {item, y - layout_.top(item)};
        }
    }
    viewport()->update();
}

void RtfView::moveTopBy(qreal pixels)
{
    // Every item entered is laid out first, so the offsets are stepped over real heights. The walk
    // stops at the first item going up and at the last going down.
    layout_.layOut(top_.item);
    top_.offset += pixels;
    while (top_.offset < 0 && top_.item > 0) {
        layout_.layOut(--top_.item);
        top_.offset += layout_.height(top_.item);
    }
    while (top_.offset >= layout_.height(top_.item) && top_.item + 1 < layout_.itemCount()) {
        top_.offset -= layout_.height(top_.item);
        layout_.layOut(++top_.item);
    }
    // An offset still negative at the first item is clamped to its top.
    top_.offset = std::max<qreal>(0, top_.offset);
}

int RtfView::textWidth() const
{
    // A wrap width set from outside wins. Otherwise the viewport's width less both margins is
    // used, at least 1: a viewport 300 wide gives 292.
    return wrapWidth_ > 0 ? wrapWidth_ : std::max(1, viewport()->width() - 2 * viewMargin);
}

qreal RtfView::textLeft() const
{
    return viewMargin - horizontalScrollBar()->value();
}

// Lays the items out again for the font and width, keeping the item at the
// top of the screen there.
void RtfView::relayout()
{
    // reset drops every laid-out item. top_.item is kept while its offset goes back to 0, because
    // the item's height may now differ.
    layout_.reset(document_.get(), font(), textWidth());
    top_.offset = 0;
    updateScrollBars();
    ensureCaretVisible();
    viewport()->update();
}

void RtfView::updateScrollBars()
{
    const qreal visible = std::max(1, viewport()->height() - 2 * viewMargin);
    // The screen's top may go no lower than the total height less one screen: a total of 1000 with
    // 400 visible gives 600.
    const qreal lastTop = std::max<qreal>(0, layout_.totalHeight() - visible);
    // When the content has shrunk below the screen, the screen is pulled back so its last screen
    // is still full.
    if (screenTop() > lastTop)
        scrollTo(lastTop);
    QScrollBar *vertical = verticalScrollBar();
    {
        QScopedValueRollback setting(settingScrollBar_, true);
        vertical->setRange(0, scrollBarValue(std::ceil(lastTop)));
        vertical->setPageStep(int(visible));
        vertical->setSingleStep(fontMetrics().lineSpacing());
        vertical->setValue(scrollBarValue(screenTop()));
    }
    QScrollBar *horizontal = horizontalScrollBar();
    // The horizontal range is what the widest item laid out, plus both margins, exceeds the
    // viewport by. It is 0 when everything fits.
    const int width = int(std::ceil(layout_.width())) + 2 * viewMargin;
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
}

// `y`: in the boxes of the items, which start at 0.
void RtfView::scrollTo(qreal y)
{
    const qreal visible = std::max(1, viewport()->height() - 2 * viewMargin);
    // Clamped to the same range the vertical bar has, and then turned into an item and an offset
    // in it.
    y = std::clamp<qreal>(y, 0, std::max<qreal>(0, layout_.totalHeight() - visible));
    const qsizetype item = layout_.itemAt(y);
    top_ = {item, y - layout_.top(item)};
    QScopedValueRollback setting(settingScrollBar_, true);
    verticalScrollBar()->setValue(scrollBarValue(y));
    viewport()->update();
}

// The screen's top is found from the caret's item up, over the real
// heights of the items between, so the caret shows however far the
// estimates above it are off.
void RtfView::ensureCaretVisible()
{
    const qsizetype item = caretItem(this->caret());
    const QRectF caret = caretRectInContent(this->caret());
    const qreal visible = std::max(1, viewport()->height() - 2 * viewMargin);
    // The view moves only when the caret is outside the screen. The screen's top is first put at
    // the caret's top. If the caret was below the screen, the top then moves up by the visible
    // height less the caret's: with 400 visible and a caret 16 high, up 384 pixels, so the caret
    // ends on the bottom row.
    if (caret.top() < screenTop() || caret.bottom() > screenTop() + visible) {
        top_ = {item, caret.top() - layout_.top(item)};
        if (caret.top() >= screenTop())
            moveTopBy(caret.height() - visible);
        updateScrollBars(); // the items just laid out changed the range
        viewport()->update();
    }
    QScrollBar *horizontal = horizontalScrollBar();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth);
    // Horizontally, a caret left of the view brings its x to the left edge. One whose right edge,
    // with the margins, passes the right edge scrolls just far enough to fit.
    if (caret.x() < horizontal->value())
        horizontal->setValue(int(std::floor(caret.x())));
    else if (caret.x() + caretWidth + 2 * viewMargin > horizontal->value() + viewport()->width())
        horizontal->setValue(int(std::ceil(caret.x())) + caretWidth + 2 * viewMargin - viewport()->width());
}

// Over the real heights of the items above the caret's, as
// ensureCaretVisible goes.
void RtfView::revealCaretLine()
{
    const qsizetype item = caretItem(caret());
    const QRectF caret = caretRectInContent(this->caret());
    const QRectF paragraph = paragraphRectInContent(this->caret());
    const qreal visible = std::max(1, viewport()->height() - 2 * viewMargin);
    // The screen's top is put at the caret's top and then moved up by the offset caretRowOffset
    // derives from the visible height, the room above the caret in its paragraph and the room
    // below it.
    const qreal offset =
        caretRowOffset(visible, caret.top() - paragraph.top(), caret.height(), paragraph.bottom() - caret.bottom());
    top_ = {item, caret.top() - layout_.top(item)};
    moveTopBy(-offset);
    updateScrollBars();
    viewport()->update();
}

QList<QAbstractTextDocumentLayout::Selection> RtfView::itemMarks(qsizetype item, QTextDocument &shown,
                                                                 const std::vector<qint64> &marks)
{
    QList<QAbstractTextDocumentLayout::Selection> selections;
    const qint64 start = document_->itemPosition(item);
    // characterCount() counts the document's final separator, so the last place a selection can
    // reach is one less.
    const qint64 end = shown.characterCount() - 1;
    for (const qint64 mark : marks) {
        // Marks are characters and are turned into positions inside this item, clamped to it. A
        // mark wholly outside the item collapses to one place and is skipped.
        const qint64 from = std::clamp<qint64>(positionAfter(mark) - start, 0, end);
        const qint64 to = std::clamp<qint64>(positionAfter(mark + markLength()) - start, 0, end);
        if (from >= to)
            continue;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(&shown);
        selection.cursor.setPosition(int(from));
        selection.cursor.setPosition(int(to), QTextCursor::KeepAnchor);
        selection.format.setBackground(markColour());
        selections.append(selection);
    }
    return selections;
}

// A table is drawn within its box: its document's paragraphs before and
// after it stand for those of the items around it.
void RtfView::drawItem(QPainter &painter, qsizetype item, qreal boxTop, const QRect &exposed,
                       const std::vector<qint64> &marks)
{
    QTextDocument &shown = layout_.layOut(item);
    // The item's document is shifted so that its box top, including the gap above, lands at
    // boxTop.
    const QPointF origin(textLeft(), boxTop - layout_.boxTopInDocument(item));
    QRectF clip(exposed);
    if (document_->isTable(item))
        clip = clip.intersected(QRectF(0, boxTop, viewport()->width(), layout_.height(item)));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The painter is moved to origin, so the clip is moved into the document's own coordinates
    // too.
    context.clip = clip.translated(-origin);
    const int start = document_->itemPosition(item);
    const int end = shown.characterCount() - 1;
    const int anchor = int(anchorPosition());
    // The selection is clamped to this item. One that lies wholly in other items gives from == to
    // here and draws nothing.
    const int from = std::clamp(std::min(anchor, caret()) - start, 0, end);
    const int to = std::clamp(std::max(anchor, caret()) - start, 0, end);
    context.selections = itemMarks(item, shown, marks);
    if (from < to) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(&shown);
        selection.cursor.setPosition(from);
        selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    // The caret is drawn only in the item caretItem names, so at a table's start it shows at the
    // end of the paragraph before.
    if (showsCaret() && caretItem(caret()) == item)
        context.cursorPosition = caret() - start;
    painter.save();
    painter.translate(origin);
    painter.setClipRect(context.clip);
    shown.documentLayout()->draw(&painter, context);
    painter.restore();
    // Drawing may have laid out more of a table's frames, so its height is taken again before the
    // next item's box is placed.
    remeasureTable(item);
}

// Drawing a table item, or asking for a place in it, lays out more of its
// tables, which changes its height.
void RtfView::remeasureTable(qsizetype item)
{
    if (document_->isTable(item))
        layout_.layOut(item);
}

// The place where a table starts is also the end of the paragraph before
// it, where the caret shows.
qsizetype RtfView::caretItem(int position) const
{
    const qsizetype item = document_->itemAt(position);
    // If paragraph item 3 ends at position 120 and table item 4 starts there, then caretItem(120)
    // is 3.
    if (item > 0 && document_->isTable(item) && position == document_->itemPosition(item))
        return item - 1;
    return item;
}

QTextCursor RtfView::itemCursor(qsizetype item, int position)
{
    QTextDocument &shown = layout_.layOut(item);
    QTextCursor cursor(&shown);
    // The position is clamped into the item's document, so a position just past the item still
    // gives its last place.
    cursor.setPosition(std::clamp(position - document_->itemPosition(item), 0, shown.characterCount() - 1));
    return cursor;
}

// In the boxes of the items, x from the text's left edge.
QRectF RtfView::caretRectInContent(int position)
{
    const qsizetype item = caretItem(position);
    const QTextCursor cursor = itemCursor(item, position);
    const QTextDocument &shown = *cursor.document();
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    const QRectF blockRect = shown.documentLayout()->blockBoundingRect(block);
    // A block with no lines yet gives a caret at its top-left, one line of the font high.
    QRectF caret(blockRect.topLeft(), QSizeF(1, QFontMetricsF(font()).lineSpacing()));
    if (const QTextLayout *lines = block.layout(); lines && lines->lineCount() > 0) {
        QTextLine line = lines->lineForTextPosition(inBlock);
        if (!line.isValid())
            line = lines->lineAt(lines->lineCount() - 1);
        caret = QRectF(blockRect.left() + line.cursorToX(inBlock), blockRect.top() + line.y(), 1, line.height());
    }
    remeasureTable(item);
    // Item-document coordinates become content coordinates by adding the item's top and taking
    // away where its box starts in its document.
    return caret.translated(0, layout_.top(item) - layout_.boxTopInDocument(item));
}

// The paragraph (in a table, the cell's paragraph) that holds `position`,
// in the boxes of the items.
QRectF RtfView::paragraphRectInContent(int position)
{
    const qsizetype item = caretItem(position);
    const QTextCursor cursor = itemCursor(item, position);
    const QRectF paragraph = cursor.document()->documentLayout()->blockBoundingRect(cursor.block());
    return paragraph.translated(0, layout_.top(item) - layout_.boxTopInDocument(item));
}

int RtfView::positionAtContent(QPointF point)
{
    // Points above all items hit position 0, and points at or below the total height hit the last
    // position.
    if (point.y() < 0)
        return 0;
    if (point.y() >= layout_.totalHeight())
        return lastPosition();
    const qsizetype item = layout_.itemAt(point.y());
    QTextDocument &shown = layout_.layOut(item);
    QPointF inDocument(point.x(), point.y() - layout_.top(item) + layout_.boxTopInDocument(item));
    const int start = document_->itemPosition(item);
    if (document_->isTable(item)) {
        // Within the cells: the table's borders would hit what is after it.
        QAbstractTextDocumentLayout *layout = shown.documentLayout();
        const qreal top = layout->blockBoundingRect(shown.findBlock(firstCaretPosition(item) - start)).top();
        const qreal bottom = layout->blockBoundingRect(shown.findBlock(lastCaretPosition(item) - start)).bottom();
        // std::max keeps the range valid when the last cell's bottom less one lies above the first
        // cell's top.
        inDocument.setY(std::clamp(inDocument.y(), top, std::max(top, bottom - 1)));
    }
    const int hit = start + shown.documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
    remeasureTable(item);
    // The hit is clamped to the item's caret range, so a click beside a table never lands in the
    // paragraphs its document holds around it.
    return std::clamp(hit, firstCaretPosition(item), lastCaretPosition(item));
}

qint64 RtfView::caretTarget(CaretMove move)
{
    // A page is the visible height less one line, so one line stays on screen: a viewport 500
    // high, with 16-pixel lines, gives 476.
    const qreal page = std::max(1, viewport()->height() - 2 * viewMargin - fontMetrics().lineSpacing());
    switch (move) {
    case CaretMove::PreviousCharacter:
        return characterMoveTarget(false);
    case CaretMove::NextCharacter:
        return characterMoveTarget(true);
    case CaretMove::PreviousLine:
        return lineMoveTarget(-1, 0);
    case CaretMove::NextLine:
        return lineMoveTarget(1, 0);
    case CaretMove::LineStart:
    case CaretMove::LineEnd: {
        const qsizetype item = caretItem(caret());
        QTextCursor cursor = itemCursor(item, caret());
        cursor.movePosition(move == CaretMove::LineStart ? QTextCursor::StartOfLine : QTextCursor::EndOfLine);
        return document_->itemPosition(item) + cursor.position();
    }
    case CaretMove::PreviousPage:
        return lineMoveTarget(-1, page);
    case CaretMove::NextPage:
        return lineMoveTarget(1, page);
    case CaretMove::TextStart:
        return 0;
    case CaretMove::TextEnd:
        return lastPosition();
    }
    return caret();
}

// Within an item as its document moves; past its first or last place, on
// to the item before or after it.
int RtfView::characterMoveTarget(bool forward)
{
    const qsizetype item = caretItem(caret());
    QTextCursor cursor = itemCursor(item, caret());
    const int before = cursor.position();
    // An unchanged position means the cursor was at the edge of the item's document. A move that
    // leaves the item's caret range, such as into a table document's surrounding paragraphs, also
    // counts as leaving the item.
    if (cursor.movePosition(forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter)
        && cursor.position() != before) {
        const int moved = document_->itemPosition(item) + cursor.position();
        if (moved >= firstCaretPosition(item) && moved <= lastCaretPosition(item))
            return moved;
    }
    if (forward)
        return item + 1 < document_->itemCount() ? firstCaretPosition(item + 1) : lastPosition();
    return item > 0 ? lastCaretPosition(item - 1) : 0;
}

int RtfView::firstCaretPosition(qsizetype item)
{
    const int start = document_->itemPosition(item);
    if (!document_->isTable(item))
        return start;
    const QList<QTextFrame *> tables = RtfItemLayout::tablesOf(document_->table(item));
    // A table document with no tables has its caret range at the item's start.
    return start + (tables.isEmpty() ? 0 : tables.first()->firstPosition());
}

int RtfView::lastCaretPosition(qsizetype item)
{
    const int start = document_->itemPosition(item);
    if (!document_->isTable(item))
        return start + document_->textLength(item);
    const QList<QTextFrame *> tables = RtfItemLayout::tablesOf(document_->table(item));
    return start + (tables.isEmpty() ? 0 : tables.last()->lastPosition());
}

// Up and down keep the caret at goalX(), `distance` further than the next
// line; from the first line up goes to the start, from the last down to
// the end.
int RtfView::lineMoveTarget(int direction, qreal distance)
{
    const QRectF caret = caretRectInContent(this->caret());
    // The probe starts one pixel beyond the caret's row, plus the page distance for page moves.
    qreal y = direction < 0 ? caret.top() - 1 - distance : caret.bottom() + 1 + distance;
    for (int tries = 0; tries < lineMoveTries; ++tries) {
        if (y < 0)
            return 0;
        if (y >= layout_.totalHeight())
            return lastPosition();
        const int target = positionAtContent({*goalX(), y});
        const qreal top = caretRectInContent(target).top();
        // Only a target whose row top lies past the caret's in the move's direction is taken.
        // Otherwise the probe steps on by half a line: with 16-pixel lines, 8 pixels a try, and
        // after 16 failed tries the caret stays.
        if (direction < 0 ? top < caret.top() : top > caret.top())
            return target;
        y += direction * caret.height() / 2;
    }
    return this->caret();
}

std::pair<qint64, qint64> RtfView::wordAt(qint64 position)
{
    const qsizetype item = caretItem(int(position));
    QTextCursor cursor = itemCursor(item, int(position));
    cursor.select(QTextCursor::WordUnderCursor);
    const int start = document_->itemPosition(item);
    // The word is found within the item's document and shifted by the item's start, so it never
    // reaches across two items.
    return {start + cursor.anchor(), start + cursor.position()};
}
