#include "widgets/RtfItemLayout.h"

#include "core/formats/rtf/RtfDocument.h"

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
    shown.boxTop = -gapAbove(item);
    heights_.setHeight(item, gapAbove(item) + contentHeight(*laidOut));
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
// last. A table's document starts with its tables, whose frames all have
// the same offset from the rectangles Qt gives for them.
qreal RtfItemLayout::contentHeight(QTextDocument &document)
{
    const QList<QTextFrame *> tables = tablesOf(document);
    if (tables.isEmpty())
        return document.size().height();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    return layout->frameBoundingRect(tables.last()).bottom() - layout->frameBoundingRect(tables.first()).top();
}

// As many lines as the item's characters fill at the font's average width.
qreal RtfItemLayout::estimatedHeight(qsizetype item) const
{
    const int characters = document_->isTable(item) ? document_->itemLength(item) : document_->textLength(item);
    const qreal lines = std::max<qreal>(1, std::ceil(characters * characterWidth_ / width_));
    return lines * lineHeight_ + gapAbove(item);
}

void RtfItemLayout::prepare(QTextDocument &document) const
{
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    document.setDefaultFont(font_);
    if (!tablesOf(document).isEmpty())
        document_->provideImages(document);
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
