#include "core/formats/wmf/WmfFrame.h"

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

// The picture's size for a device of `units` device units, `unitsPerInch`
// of them an inch: at 96 pixels an inch, shrunk to the cap when a side is
// longer, and the device shown on it.
void showDevice(WmfFrame &frame, QSizeF units, qreal unitsPerInch, int maxSide)
{
    const QSizeF natural = units * (wmfPixelsPerInch / unitsPerInch);
    const qreal shrink = std::min(1.0, maxSide / std::max(natural.width(), natural.height()));
    frame.size = QSize(std::max(1, int(std::lround(natural.width() * shrink))),
                       std::max(1, int(std::lround(natural.height() * shrink))));
    frame.device.unitsPerInch = unitsPerInch;
    frame.device.pixelsPerUnit = QPointF(frame.size.width() / units.width(), frame.size.height() / units.height());
}

QSizeF magnitude(QSizeF extent)
{
    return QSizeF(std::abs(extent.width()), std::abs(extent.height()));
}

} // namespace

WmfMapping WmfFrame::initialMapping() const
{
    return WmfMapping(device, windowOrigin, windowExtent, viewportExtent);
}

std::optional<WmfFrame> findWmfFrame(const WmfHeader &header, QByteArrayView records, int maxSide)
{
    const auto &placeable = header.placeable;
    const qreal unitsPerInch = placeable && placeable->unitsPerInch ? placeable->unitsPerInch : defaultUnitsPerInch;
    WmfFrame frame;
    if (const auto box = placeable ? placeableWindow(*placeable) : std::nullopt) {
        frame.windowOrigin = box->origin;
        frame.windowExtent = box->extent;
        frame.viewportExtent = magnitude(box->extent);
        showDevice(frame, frame.viewportExtent, unitsPerInch, maxSide);
        return frame;
    }
    const auto window = recordedWindow(records);
    if (!window)
        return std::nullopt;
    frame.windowOrigin = window->origin;
    frame.windowExtent = window->extent;
    frame.viewportExtent = magnitude(window->extent) * (wmfPixelsPerInch / unitsPerInch);
    showDevice(frame, frame.viewportExtent, wmfPixelsPerInch, maxSide);
    return frame;
}
