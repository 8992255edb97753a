/*
 * Maps document positions to displayed rows and back, laying out one segment at a time through
 * SegmentLayout. Layouts are kept in a QCache keyed by segment index. Each query finds the
 * segment, takes its layout from layout(), and converts between positions relative to the
 * segment's start and document positions. A layout costs its text length, so the text kept stays
 * near keptUnits. Kept layouts are not checked against the document, so callers must use reset or
 * forget when the format or a segment changes.
 */
#include "widgets/TextRows.h"

namespace {

// Units of text whose layouts are kept: some screens full.
constexpr qsizetype keptUnits = 256 * 1024;

} // namespace

TextRows::TextRows(const PlainTextDocument &document)
    : document_(document)
    , kept_(keptUnits)
{
}

void TextRows::reset(const RowFormat &format)
{
    format_ = format;
    kept_.clear();
}

// A layout is handed out shared, so that dropping it from the kept ones
// while the caller still draws it does no harm.
std::shared_ptr<const SegmentLayout> TextRows::layout(qsizetype segment) const
{
    // QCache::object also marks the entry as used last; copying the shared_ptr shares the layout.
    if (const auto *kept = kept_.object(segment))
        return *kept;
    const QString text = document_.segmentText(segment);
    auto made = std::make_shared<const SegmentLayout>(text, endOf(segment), format_);
    // The cost is at least 1, so empty segments still count toward the limit. The cache owns the
    // new shared_ptr and may evict or delete it during insert, which is why `made`, not a new
    // lookup, is returned.
    kept_.insert(segment, new std::shared_ptr<const SegmentLayout>(made), std::max<qsizetype>(1, text.size()));
    return made;
}

RowAddress TextRows::rowOf(qint64 position) const
{
    const qsizetype segment = document_.segmentAt(position);
    return {segment, layout(segment)->rowOf(position - document_.segmentStart(segment))};
}

RowAddress TextRows::lastRow() const
{
    // Relies on the document having at least one segment.
    const qsizetype segment = document_.segmentCount() - 1;
    return {segment, rowCount(segment) - 1};
}

// Walks segment by segment, stopping at the first row above and at the last row below. For
// example, from row 1 of segment 3 by -5, with segment 2 holding 3 rows and segment 1 holding 4:
// -4 becomes -1 and then 3, giving row 3 of segment 1.
RowAddress TextRows::moveBy(RowAddress from, qint64 rows) const
{
    qsizetype segment = from.segment;
    qint64 row = from.row + rows;
    while (row < 0) {
        if (segment == 0)
            return {0, 0};
        row += rowCount(--segment);
    }
    // The count is re-read after each step, for the segment just entered.
    for (int count = rowCount(segment); row >= count; count = rowCount(segment)) {
        if (segment + 1 == document_.segmentCount())
            return {segment, count - 1};
        row -= count;
        ++segment;
    }
    return {segment, int(row)};
}

std::optional<qint64> TextRows::rowsBetween(RowAddress from, RowAddress to, qint64 limit) const
{
    // Starts with the row difference and adds the rows of each whole segment crossed. The loop
    // stops once past `limit`, so no more segments are laid out. Example: from row 2 of segment 0
    // to row 1 of segment 2, with 5 and 4 rows, gives -1 + 5 + 4 = 8.
    qint64 rows = to.row - from.row;
    for (qsizetype segment = from.segment; segment < to.segment && rows <= limit; ++segment)
        rows += rowCount(segment);
    if (rows > limit)
        return std::nullopt;
    return rows;
}

qint64 TextRows::rowStart(RowAddress row) const
{
    return document_.segmentStart(row.segment) + layout(row.segment)->rowStart(row.row);
}

qint64 TextRows::rowCaretEnd(RowAddress row) const
{
    return document_.segmentStart(row.segment) + layout(row.segment)->rowCaretEnd(row.row);
}

qint64 TextRows::positionAt(RowAddress row, qreal x) const
{
    return document_.segmentStart(row.segment) + layout(row.segment)->characterAt(row.row, x);
}

qreal TextRows::xOf(qint64 position) const
{
    const qsizetype segment = document_.segmentAt(position);
    return layout(segment)->xOf(position - document_.segmentStart(segment));
}

SegmentEnd TextRows::endOf(qsizetype segment) const
{
    // A segment that does not end a line is either the end of the text or a cut inside a longer
    // line.
    if (document_.segmentEndsLine(segment))
        return SegmentEnd::Line;
    return segment + 1 == document_.segmentCount() ? SegmentEnd::Text : SegmentEnd::Cut;
}
