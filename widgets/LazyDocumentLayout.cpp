/*
 * Lays out the root-frame items of a QTextDocument only when they are drawn, hit or measured.
 * rebuild gives every item an estimated height (its gap plus a HeightEstimate) in the HeightIndex.
 * layOut then lays the item out through TextFlowLayout and replaces the estimate with the real
 * height. laidOut_ lists laid-out items oldest first, and dropOldLines forgets the oldest beyond
 * keptItems. Const queries lay out items as they go, and the size changes this causes are
 * announced later in one batch.
 */
#include "widgets/LazyDocumentLayout.h"

#include "widgets/BlockLines.h"
#include "widgets/HeightEstimate.h"
#include "widgets/ImageObject.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>


LazyDocumentLayout::LazyDocumentLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    // The handler is a child of the layout, which deletes it.
    registerHandler(QTextFormat::ImageObject, new ImageObject(this));
}

void LazyDocumentLayout::documentChanged(int, int, int)
{
    // The changed range is ignored: every change rebuilds all estimates and drops all lines.
    rebuild();
    emit documentSizeChanged(documentSize());
    emit update();
}

void LazyDocumentLayout::rebuild()
{
    QTextDocument *document = this->document();
    // Blocks may be gone, so every block's lines go rather than the ones kept.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.clearLayout();
    laidOut_.clear();
    flow_ = TextFlowLayout();

    const QTextFrameFormat root = document->rootFrame()->frameFormat();
    const qreal frameEdge = root.border() + root.padding();
    left_ = root.leftMargin() + frameEdge;
    top_ = root.topMargin() + frameEdge;
    right_ = root.rightMargin() + frameEdge;
    bottom_ = root.bottomMargin() + frameEdge;
    const qreal page = document->pageSize().width();
    // The page width less the margins, at least 1; without a page width it is 0, meaning no
    // wrapping.
    width_ = page > 0 ? std::max<qreal>(page - left_ - right_, 1) : 0;
    HeightEstimate estimate(*document, width_);

    items_.clear();
    std::vector<qreal> heights;
    FlowItem previous;
    for (QTextFrame::iterator it = document->rootFrame()->begin(); !it.atEnd(); ++it) {
        const FlowItem content = FlowItem::at(it);
        // A frame's item starts one position before its first position, at the frame's own start,
        // so itemAt maps that position to the frame.
        const int start = content.frame ? content.frame->firstPosition() - 1 : content.block.position();
        // The gap is part of the item's height, so each item's top includes the space above it.
        const qreal gap = TextFlowLayout::gapBefore(previous, content);
        items_.push_back({content, start, gap});
        heights.push_back(gap + estimate.of(content));
        previous = content;
    }
    heights_.reset(std::move(heights));
}

qsizetype LazyDocumentLayout::itemAt(int position) const
{
    const auto after = std::upper_bound(items_.begin(), items_.end(), position,
                                        [](int wanted, const Item &item) { return wanted < item.start; });
    // The last item starting at or before the position; positions before the first item map to
    // item 0. E.g. starts 0, 10 and 25 with position 12 give item 1.
    return std::max<qsizetype>(after - items_.begin() - 1, 0);
}

void LazyDocumentLayout::layOut(qsizetype index) const
{
    Item &item = items_[size_t(index)];
    // The laidOut flag alone is not enough; the flow layout must still hold the item's lines.
    if (item.laidOut && flow_.isLaidOut(item.content))
        return;
    const qreal widestBefore = flow_.widestRight();
    // Laid out at the item's own origin, below its gap; the item's top is added only when drawing.
    const qreal height = item.gap + flow_.layOut(item.content, QPointF(left_, item.gap), width_);
    // Pushed only once, so laidOut_ holds each item at most once.
    if (!item.laidOut)
        laidOut_.push_back(index);
    item.laidOut = true;
    // A new height or a wider line changes the document size.
    if (height != heights_.height(index)) {
        heights_.setHeight(index, height);
        announceSizeChange();
    } else if (flow_.widestRight() > widestBefore) {
        announceSizeChange();
    }
}

// A view scrolled to show the item then paints the items above it with
// their real heights: with those known already, the item stays in view.
void LazyDocumentLayout::layOutAbove(qsizetype index) const
{
    // Stops once the laid-out items above span screenHeight or the first item is reached.
    for (qsizetype above = index - 1; above >= 0 && itemTop(index) - itemTop(above + 1) < screenHeight; --above)
        layOut(above);
}

void LazyDocumentLayout::dropOldLines() const
{
    // Oldest first; because the flag is cleared here, an item laid out again is queued afresh
    // rather than twice.
    while (qsizetype(laidOut_.size()) > keptItems) {
        Item &item = items_[size_t(laidOut_.front())];
        laidOut_.pop_front();
        flow_.forget(item.content);
        item.laidOut = false;
    }
}

// Deferred, as QTextEdit asks for places while it paints or scrolls.
void LazyDocumentLayout::announceSizeChange() const
{
    // Further calls before the timer fires join the pending announcement.
    if (sizeChangePending_)
        return;
    sizeChangePending_ = true;
    // Called from const queries; the cast supplies the timer's context object, which also drops
    // the call if the layout is deleted first.
    auto *self = const_cast<LazyDocumentLayout *>(this);
    QTimer::singleShot(0, self, [self] {
        self->sizeChangePending_ = false;
        emit self->documentSizeChanged(self->documentSize());
        emit self->update();
    });
}

int LazyDocumentLayout::cursorWidth() const
{
    const QVariant width = property("cursorWidth");
    // Read from the cursorWidth property when it is set; 1 otherwise.
    return width.isValid() ? width.toInt() : 1;
}

void LazyDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (items_.empty())
        return;
    // Old lines are dropped before laying out, so the items drawn now stay laid out during this
    // call.
    dropOldLines();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    // The clip is in document coordinates while heights count from below the top margin, hence the
    // subtraction.
    const qsizetype first = heights_.itemAt(clip.top() - top_);
    qsizetype end = first;
    // The items below move as the ones above get their real heights.
    for (; end < qsizetype(items_.size()) && itemTop(end) < clip.bottom(); ++end) {
        // itemResized reports the item's top and its height change, e.g. an estimate of 40 that
        // becomes 64 reports +24.
        const qreal estimate = heights_.height(end);
        layOut(end);
        if (heights_.height(end) != estimate)
            emit itemResized(itemTop(end), heights_.height(end) - estimate);
    }
    // Drawing starts only after every visible item is laid out, so every top is final.
    for (qsizetype index = first; index < end; ++index)
        flow_.draw(painter, QPointF(0, itemTop(index)), items_[size_t(index)].content, context, cursorWidth());
}

int LazyDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    if (items_.empty())
        return -1;
    dropOldLines();
    qsizetype index = heights_.itemAt(point.y() - top_);
    layOut(index);
    // Its real height may leave the point in the next item.
    while (index + 1 < qsizetype(items_.size()) && point.y() >= itemTop(index + 1)) {
        layOut(++index);
    }
    const Item &item = items_[size_t(index)];
    const QPointF inItem = point - QPointF(0, itemTop(index));
    // Clamped into the document's positions, excluding the last character.
    const int position = std::clamp(flow_.positionAt(item.content, inItem), 0, document()->characterCount() - 1);
    // ExactHit needs the point to be on the block's text; a point beside it gives -1.
    if (accuracy == Qt::ExactHit && !BlockLines::isOnText(document()->findBlock(position), inItem))
        return -1;
    return position;
}

QSizeF LazyDocumentLayout::documentSize() const
{
    // At least the page width, widened to the widest laid-out line plus the right margin.
    const qreal width = std::max<qreal>(document()->pageSize().width(), flow_.widestRight() + right_);
    return QSizeF(std::max<qreal>(width, 0), top_ + heights_.total() + bottom_);
}

QRectF LazyDocumentLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (!frame || frame == document()->rootFrame())
        return QRectF(QPointF(0, 0), documentSize());
    const qsizetype index = itemAt(frame->firstPosition());
    dropOldLines();
    layOut(index);
    const qreal top = itemTop(index);
    if (const TableGeometry *table = flow_.table(frame))
        return table->rect.translated(0, top);
    // Other frames span the text width and the item's current height.
    return QRectF(left_, top, width_, heights_.height(index));
}

qreal LazyDocumentLayout::knownFrameBottom(QTextFrame *frame) const
{
    const qsizetype index = itemAt(frame->firstPosition());
    // Neither lays out nor drops lines, so the bottom may rest on the estimate.
    return itemTop(index) + heights_.height(index);
}

QRectF LazyDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || items_.empty())
        return QRectF();
    const qsizetype index = itemAt(block.position());
    dropOldLines();
    layOut(index);
    // Laying out the items above can move this item, so its top is read only afterwards.
    layOutAbove(index);
    const QTextLayout *layout = block.layout();
    // The block layout's position is relative to the item; adding the item's top puts it in
    // document coordinates.
    return QRectF(layout->position() + QPointF(0, itemTop(index)), layout->boundingRect().size());
}
