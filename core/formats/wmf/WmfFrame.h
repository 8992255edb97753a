#pragma once

#include "core/formats/wmf/WmfHeader.h"
#include "core/formats/wmf/WmfMapping.h"

#include <QByteArrayView>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <optional>

// Where a metafile's picture lies in its logical coordinates and how large
// it shows: a placeable header gives a bounding box and the units of an
// inch, shown at 96 pixels an inch; a plain metafile shows its window (its
// first window origin and extent records) a pixel a unit.
struct WmfFrame {
    QPointF windowOrigin;
    QSizeF windowExtent; // negative where an axis points left or up
    QSizeF naturalSize;  // pixels
    QSize size;          // pixels, no side above the cap

    // Window to viewport from the frame to the picture's pixels, as a
    // player sets the device context up before the records change it.
    WmfMapping initialMapping() const;
};

// Nothing when the picture has no extent.
std::optional<WmfFrame> findWmfFrame(const WmfHeader &header, QByteArrayView records, int maxSide);
