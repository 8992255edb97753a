#pragma once

#include "core/formats/wmf/WmfMapping.h"

#include <QByteArrayView>
#include <QRectF>

#include <optional>

// Where the records draw, on the device: the bounds of the points their
// shapes, lines, texts and bitmaps are given by, mapped as the records set
// the mapping up from `initial` on, which must show a device unit as a
// pixel from the device's origin; within the rectangles they intersect the
// clip with. Pens' widths and texts' extents are left out. Nothing when no record draws. One walk over the records,
// each point mapped once: time and memory as reading the file.
std::optional<QRectF> wmfDrawingBounds(QByteArrayView records, const WmfMapping &initial);
