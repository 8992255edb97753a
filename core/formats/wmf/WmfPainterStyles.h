#pragma once

#include "core/formats/wmf/WmfGdiObjects.h"

#include <QBrush>
#include <QFont>
#include <QPen>

// The device context's pens, brushes and fonts as Qt's, measured in the
// picture's pixels.

constexpr int maxPenWidth = 1 << 15;
constexpr int maxFontPixels = 4096;
// The size of a font whose height is 0.
constexpr int defaultFontPixels = 16;

// A pen one pixel wide or less is cosmetic, and like a wider one it leaves
// out the last pixel of a line. Dashes and dots are kept for cosmetic pens
// only; wider ones draw solid.
QPen painterPen(const WmfPen &pen, qreal pixelsPerUnit);

// Hatches and patterns are in the picture's pixels, whatever the mapping.
QBrush painterBrush(const WmfBrush &brush);

// `pixelsPerUnit` turns the font's height into pixels.
QFont painterFont(const WmfFont &font, qreal pixelsPerUnit);
