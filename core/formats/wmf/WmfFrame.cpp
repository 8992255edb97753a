#include "core/formats/wmf/WmfFrame.h"

#include "core/formats/wmf/WmfDrawingBounds.h"
#include "core/formats/wmf/WmfFunction.h"
#include "core/formats/wmf/WmfRecordReader.h"

#include <algorithm>
#include <cmath>

namespace {

// The logical units of an inch when a placeable header gives none, and of
// a plain metafile's window: what most writers mean, and what makes the
// extents of real plain files (a formula 4800 by 1792 units) the size they
// were drawn at.
constexpr int defaultUnitsPerInch = 1440;

struct Window {
    QPointF origin;
    QSizeF extent;
};

std::optional<Window> placeableWindow(const WmfPlaceableHeader &placeable)
{
    const QSizeF extent(placeable.right - placeable.left, placeable.bottom - placeable.top);
    if (extent.width() == 0 || extent.height() == 0)
        return std::nullopt;
    return Window{QPointF(placeable.left, placeable.top), extent};
}

// The first window origin and extent the records set; the origin stays at
// 0, 0 when none is set.
std::optional<Window> recordedWindow(QByteArrayView records)
{
    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    WmfRecordReader reader(records);
    while (!origin || !extent) {
        const auto record = reader.next();
        if (!record)
            break;
        if (record->function() == WmfFunction::setWindowOrg && !origin && record->hasWords(2))
            origin = QPointF(record->signedWord(1), record->signedWord(0));
        else if (record->function() == WmfFunction::setWindowExt && !extent && record->hasWords(2)
                 && record->signedWord(0) != 0 && record->signedWord(1) != 0)
            extent = QSizeF(record->signedWord(1), record->signedWord(0));
    }
    if (!extent)
        return std::nullopt;
    return Window{origin.value_or(QPointF()), *extent};
}

QSizeF magnitude(QSizeF extent)
{
    return QSizeF(std::abs(extent.width()), std::abs(extent.height()));
}

// Writers that size a plain file's window in twips give extents in the
// thousands; a window that would be less than an inch at that scale was
// drawn in screen pixels (a window of 443 by 182 is not a picture of 30
// by 12 pixels).
qreal plainWindowUnitsPerInch(QSizeF extent)
{
    const QSizeF units = magnitude(extent);
    return std::max(units.width(), units.height()) < defaultUnitsPerInch ? wmfPixelsPerInch : defaultUnitsPerInch;
}

// The picture's size for `units` of the device: at 96 pixels an inch,
// shrunk to the cap when a side is longer.
QSize pictureSize(QSizeF units, qreal unitsPerInch, int maxSide)
{
    const QSizeF natural = units * (wmfPixelsPerInch / unitsPerInch);
    const qreal shrink = std::min(1.0, maxSide / std::max(natural.width(), natural.height()));
    return QSize(std::max(1, int(std::lround(natural.width() * shrink))),
                 std::max(1, int(std::lround(natural.height() * shrink))));
}

// Shows `area` of the device on the whole picture.
void show(WmfFrame &frame, const QRectF &area)
{
    frame.device.pictureOrigin = area.topLeft();
    frame.device.pixelsPerUnit = QPointF(frame.size.width() / area.width(), frame.size.height() / area.height());
}

// Where the records draw on the frame's device. A side of no extent gets a
// device unit, so that a single line still shows.
std::optional<QRectF> drawingBounds(const WmfFrame &frame, QByteArrayView records)
{
    WmfFrame measuring = frame;
    measuring.device.pictureOrigin = QPointF();
    measuring.device.pixelsPerUnit = QPointF(1, 1);
    auto bounds = wmfDrawingBounds(records, measuring.initialMapping());
    if (bounds) {
        bounds->setWidth(std::max<qreal>(bounds->width(), 1));
        bounds->setHeight(std::max<qreal>(bounds->height(), 1));
    }
    return bounds;
}

bool holds(QSizeF area, const QRectF &bounds)
{
    return bounds.left() >= 0 && bounds.top() >= 0 && bounds.right() <= area.width()
        && bounds.bottom() <= area.height();
}

} // namespace

WmfMapping WmfFrame::initialMapping() const
{
    return WmfMapping(device, windowOrigin, windowExtent, viewportExtent);
}

// A placeable picture whose drawing reaches out of its box shows the box
// and the whole drawing together on the box's size, so that nothing is cut
// off and what lies in the box keeps its place when only an edge is out.
std::optional<WmfFrame> findWmfFrame(const WmfHeader &header, QByteArrayView records, int maxSide)
{
    const auto &placeable = header.placeable;
    const qreal unitsPerInch = placeable && placeable->unitsPerInch ? placeable->unitsPerInch : defaultUnitsPerInch;
    WmfFrame frame;
    if (const auto box = placeable ? placeableWindow(*placeable) : std::nullopt) {
        frame.windowOrigin = box->origin;
        frame.windowExtent = box->extent;
        frame.viewportExtent = magnitude(box->extent);
        frame.device.unitsPerInch = unitsPerInch;
        frame.size = pictureSize(frame.viewportExtent, unitsPerInch, maxSide);
        const auto drawn = drawingBounds(frame, records);
        const QRectF whole(QPointF(), frame.viewportExtent);
        show(frame, drawn && !holds(frame.viewportExtent, *drawn) ? whole.united(*drawn) : whole);
        return frame;
    }
    frame.device.unitsPerInch = wmfPixelsPerInch;
    if (const auto window = recordedWindow(records)) {
        frame.windowOrigin = window->origin;
        frame.windowExtent = window->extent;
        const qreal windowUnitsPerInch = placeable && placeable->unitsPerInch
                                             ? placeable->unitsPerInch
                                             : plainWindowUnitsPerInch(window->extent);
        frame.viewportExtent = magnitude(window->extent) * (wmfPixelsPerInch / windowUnitsPerInch);
        frame.size = pictureSize(frame.viewportExtent, wmfPixelsPerInch, maxSide);
        show(frame, QRectF(QPointF(), frame.viewportExtent));
        return frame;
    }
    // Without a window, the player's mapping stays the text mode's, a unit
    // a screen pixel, until the records set one of their own, and the
    // picture is what they draw.
    frame.windowExtent = QSizeF(1, 1);
    frame.viewportExtent = QSizeF(1, 1);
    const auto drawn = drawingBounds(frame, records);
    if (!drawn)
        return std::nullopt;
    frame.size = pictureSize(drawn->size(), wmfPixelsPerInch, maxSide);
    show(frame, *drawn);
    return frame;
}
