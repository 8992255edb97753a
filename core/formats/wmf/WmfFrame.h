#pragma once

#include "core/formats/wmf/WmfHeader.h"
#include "core/formats/wmf/WmfMapping.h"

#include <QByteArrayView>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <optional>

// Where a metafile's picture lies and how large it shows. A placeable
// header's bounding box is the device, in the header's units of an inch,
// and the window a player maps onto all of it. A plain metafile plays on a
// screen of 96 pixels an inch: its window (its first window origin and
// extent records) is taken at 1440 units an inch, as a player that maps it
// anisotropically would size it, while a mapping mode the records set
// keeps its own unit, the text mode's being the screen's pixel. A plain
// metafile without a window shows what it draws, in the text mode's
// pixels unless it sets a mapping; a placeable header with an empty box
// gives the units of the window.
struct WmfFrame {
    WmfDevice device;
    QPointF windowOrigin;
    QSizeF windowExtent;   // negative where an axis points left or up
    QSizeF viewportExtent; // device units
    QSize size;            // pixels, no side above the cap

    // The device context's mapping as a player sets it up before the
    // records change it.
    WmfMapping initialMapping() const;
};

// Nothing when the picture has no extent: a plain metafile that sets no
// window and draws nothing.
std::optional<WmfFrame> findWmfFrame(const WmfHeader &header, QByteArrayView records, int maxSide);
