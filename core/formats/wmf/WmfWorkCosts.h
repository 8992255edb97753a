#pragma once

#include "core/formats/wmf/WmfPlayback.h"

#include <QPolygon>
#include <QRect>

// What drawing costs the painter, counted as the pixels of a plain fill
// that take as long; the playback's allowance is counted in them.

// How many lines of the picture the edges of `points` cross, the closing
// edge included when `closed`.
qint64 crossedLines(const QPolygon &points, bool closed, const QRect &picture);

// Filling a shape within `bounds` whose edges cross `lines` lines of the
// picture, with the current brush, and drawing its outline with the current
// pen. The painter's scan converter keeps the edges that cross a line in
// order, so edges that cross many lines at once cost far more than the
// shape's area.
qint64 shapeCost(const WmfPlayback &playback, const QRect &bounds, qint64 lines);

// Filling `bounds` with the current brush and no pen.
qint64 brushFillCost(const WmfPlayback &playback, const QRect &bounds);

// Drawing the lines between `points` with the current pen.
qint64 lineCost(const WmfPlayback &playback, const QPolygon &points);

// Drawing `characters` characters of the current font.
qint64 textCost(WmfPlayback &playback, qsizetype characters);

// Copying a bitmap onto `target`, scaled.
qint64 bitmapCopyCost(const WmfPlayback &playback, const QRect &target);
