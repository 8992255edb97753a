#include "widgets/RtfItemLayout.h"

#include "core/formats/rtf/RtfDocument.h"
#include "widgets/LazyDocumentLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

void RtfItemLayout::reset(RtfDocument *document, const QFont &font, qreal width)
{
    document_ = document;
    font_ = font;
    width_ = std::max<qreal>(1, width);
    widest_ = width_;
    const QFontMetricsF metrics(font);
    lineHeight_ = metrics.lineSpacing();
    characterWidth_ = metrics.averageCharWidth();
    shown_.clear();
    std::vector<qreal> heights(size_t(document ? document->itemCount() : 0));
    for (size_t item = 0; item < heights.size(); ++item)
        heights[item] = estimatedHeight(qsizetype(item));
    heights_.reset(std::move(heights));
}

QTextDocument &RtfItemLayout::layOut(qsizetype item)
{
    Shown &shown = shown_[item];
    shown.lastUse = ++uses_;
    if (shown.paragraph)
        return *shown.paragraph;
    QTextDocument *laidOut = nullptr;
    if (document_->isTable(item)) {
        laidOut = &document_->table(item);
    } else {
        shown.paragraph = std::make_unique<QTextDocument>();
        laidOut = shown.paragraph.get();
        document_->renderParagraph(item, *laidOut);
    }
    if (laidOut->textWidth() != width_ || laidOut->defaultFont() != font_)
        prepare(*laidOut);
    const QRectF content = contentRect(*laidOut);
    shown.boxTop = content.top() - gapAbove(item);
    heights_.setHeight(item, gapAbove(item) + content.height());
    widest_ = std::max(widest_, laidOut->size().width());
    dropLeastUsed();
    return *laidOut;
}

QList<QTextFrame *> RtfItemLayout::tablesOf(const QTextDocument &document)
{
    return document.rootFrame()->childFrames();
}

qreal RtfItemLayout::boxTopInDocument(qsizetype item)
{
    layOut(item);
    return shown_[item].boxTop;
}

// As in one document: nothing above the first item, and between two
// paragraphs the larger of the space below the first and the space above
// the second.
qreal RtfItemLayout::gapAbove(qsizetype item) const
{
    if (item == 0)
        return 0;
    const qreal below = document_->isTable(item - 1) ? 0 : document_->blockFormat(item - 1).bottomMargin();
    const qreal above = document_->isTable(item) ? 0 : document_->blockFormat(item).topMargin();
    return std::max(below, above);
}

// A document lays out no space above its first paragraph or below its
// last. A table's document is shown from its first table to its last: the
// paragraph before them and the one after stand for the items around. Its
// tables after the first are laid out when they are drawn.
QRectF RtfItemLayout::contentRect(QTextDocument &document)
{
    const QList<QTextFrame *> tables = tablesOf(document);
    const auto *layout = qobject_cast<LazyDocumentLayout *>(document.documentLayout());
    if (tables.isEmpty() || !layout)
        return QRectF(QPointF(0, 0), document.size());
    const QRectF first = layout->frameBoundingRect(tables.first());
    return QRectF(first.topLeft(), QPointF(first.right(), layout->knownFrameBottom(tables.last())));
}

qreal RtfItemLayout::estimatedHeight(qsizetype item) const
{
    const int characters = document_->isTable(item) ? document_->itemLength(item) : document_->textLength(item);
    const qreal lines = std::max<qreal>(1, std::ceil(characters * characterWidth_ / width_));
    return lines * lineHeight_ + gapAbove(item);
}

// A table's document holds as many cells as a long report: Qt's layout
// would lay all of them out at once (half a second for 7,000 cells), the
// lazy one lays out the tables that are drawn or asked for.
void RtfItemLayout::prepare(QTextDocument &document) const
{
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    document.setDefaultFont(font_);
    if (!tablesOf(document).isEmpty()) {
        if (!qobject_cast<LazyDocumentLayout *>(document.documentLayout()))
            document.setDocumentLayout(new LazyDocumentLayout(&document));
        document_->provideImages(document);
    }
    document.setTextWidth(width_);
}

// The documents of tables stay with the RtfDocument; their layouts are
// laid out again when their width or font changes.
void RtfItemLayout::dropLeastUsed()
{
    if (qsizetype(shown_.size()) <= 2 * keptItems)
        return;
    const quint64 oldest = uses_ - quint64(keptItems);
    std::erase_if(shown_, [oldest](const auto &entry) { return entry.second.lastUse <= oldest; });
}
