#pragma once

#include "core/document/PlainTextDocument.h"
#include "widgets/SegmentLayout.h"

#include <QCache>

#include <memory>
#include <optional>

// A row of the text as shown: a segment and a row of its layout.
struct RowAddress {
    qsizetype segment = 0;
    int row = 0;

    friend auto operator<=>(const RowAddress &, const RowAddress &) = default;
};

// A document's text in rows, for one font and wrap width. A segment is laid
// out when it is first wanted, and the layouts used last are kept, up to a
// bounded number of units, so that painting and scrolling lay out little
// more than what comes onto the screen, whatever the size of the text.
class TextRows {
public:
    explicit TextRows(const PlainTextDocument &document);

    const RowFormat &format() const { return format_; }
    // Drops the kept layouts, for a new document or format.
    void reset(const RowFormat &format);
    // Drops the kept layout of a segment that has changed.
    void forget(qsizetype segment) { kept_.remove(segment); }

    std::shared_ptr<const SegmentLayout> layout(qsizetype segment) const;

    // The row that shows the caret at `position`.
    RowAddress rowOf(qint64 position) const;
    RowAddress lastRow() const;
    // `rows` rows down (up when negative), as far as the text goes.
    RowAddress moveBy(RowAddress from, qint64 rows) const;
    // How many rows `to` lies below `from` (`to` is not above it), if no
    // more than `limit`.
    std::optional<qint64> rowsBetween(RowAddress from, RowAddress to, qint64 limit) const;

    qint64 rowStart(RowAddress row) const;
    qint64 rowCaretEnd(RowAddress row) const;
    qint64 positionAt(RowAddress row, qreal x) const;
    qreal xOf(qint64 position) const;

private:
    int rowCount(qsizetype segment) const { return layout(segment)->rowCount(); }
    SegmentEnd endOf(qsizetype segment) const;

    const PlainTextDocument &document_;
    RowFormat format_;
    mutable QCache<qsizetype, std::shared_ptr<const SegmentLayout>> kept_;
};
