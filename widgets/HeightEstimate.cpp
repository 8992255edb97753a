/*
 * Estimates each flow item's height from font metrics without laying it out, caching the metrics
 * per character format index of the document.
 */
#include "widgets/HeightEstimate.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextTable>

#include <cmath>

HeightEstimate::HeightEstimate(const QTextDocument &document, qreal width)
    : defaultFont_(document.defaultFont())
    , formats_(document.allFormats())
    , metrics_(size_t(formats_.size()))
    , width_(width)
{
}

qreal HeightEstimate::of(const FlowItem &item)
{
    if (auto *table = qobject_cast<QTextTable *>(item.frame)) {
        const QTextTableFormat format = table->format();
        const qreal lineHeight = metricsOf(table->document()->findBlock(table->firstPosition())).lineHeight;
        // E.g. line height 16, border 1, padding 2 and spacing 2 give rows of 24; three rows make
        // 72 + 2 + 2 = 76.
        const qreal rowHeight = lineHeight + 2 * (format.border() + format.cellPadding()) + format.cellSpacing();
        return table->rows() * rowHeight + 2 * format.border() + format.cellSpacing();
    }
    // A frame that is not a table counts as one line of its first block.
    if (item.frame)
        return metricsOf(item.frame->document()->findBlock(item.frame->firstPosition())).lineHeight;
    if (!item.block.isVisible())
        return 0;
    const Metrics &metrics = metricsOf(item.block);
    // E.g. 121 characters 7 wide in a width of 400 give ceil(2.12) = 3 lines; a width of 0 means
    // one line.
    const qreal lines = width_ > 0 ? std::ceil(item.block.length() * metrics.characterWidth / width_) : 1;
    return std::max<qreal>(lines, 1) * metrics.lineHeight;
}

const HeightEstimate::Metrics &HeightEstimate::metricsOf(const QTextBlock &block)
{
    const QTextBlock::iterator first = block.begin();
    // An empty block has no fragment, so the block's own character format is used.
    const int index = first.atEnd() ? block.charFormatIndex() : first.fragment().charFormatIndex();
    std::optional<Metrics> &metrics = metrics_[size_t(index)];
    if (!metrics) {
        // Computed once per format index, with the format's font resolved against the document's
        // default font.
        const QFontMetricsF font(formats_[index].toCharFormat().font().resolve(defaultFont_));
        // Both values are at least 1, and the line height includes any positive leading, rounded
        // up.
        metrics = Metrics{std::max<qreal>(font.averageCharWidth(), 1),
                          std::max<qreal>(std::ceil(font.height() + std::max<qreal>(font.leading(), 0)), 1)};
    }
    return *metrics;
}
