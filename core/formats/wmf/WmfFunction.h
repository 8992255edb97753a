#pragma once

#include <QtGlobal>

// The record functions the renderer knows. The high byte of many of them is
// the number of parameter words the record has at least, but not of all:
// the words a player needs are in its table (WmfRecordTable.cpp).
namespace WmfFunction {

constexpr quint16 endOfFile = 0x0000;

// Device-context state.
constexpr quint16 saveDc = 0x001E;
constexpr quint16 restoreDc = 0x0127;
constexpr quint16 setBkColor = 0x0201;
constexpr quint16 setBkMode = 0x0102;
constexpr quint16 setMapMode = 0x0103;
constexpr quint16 setPolyFillMode = 0x0106;
constexpr quint16 setTextAlign = 0x012E;
constexpr quint16 setTextColor = 0x0209;
constexpr quint16 setWindowOrg = 0x020B;
constexpr quint16 setWindowExt = 0x020C;
constexpr quint16 setViewportOrg = 0x020D;
constexpr quint16 setViewportExt = 0x020E;
constexpr quint16 offsetWindowOrg = 0x020F;
constexpr quint16 scaleWindowExt = 0x0410;
constexpr quint16 offsetViewportOrg = 0x0211;
constexpr quint16 scaleViewportExt = 0x0412;
constexpr quint16 moveTo = 0x0214;

// Clipping.
constexpr quint16 excludeClipRect = 0x0415;
constexpr quint16 intersectClipRect = 0x0416;
constexpr quint16 offsetClipRgn = 0x0220;
constexpr quint16 selectClipRegion = 0x012C;

// Objects.
constexpr quint16 selectObject = 0x012D;
constexpr quint16 deleteObject = 0x01F0;
constexpr quint16 createPenIndirect = 0x02FA;
constexpr quint16 createBrushIndirect = 0x02FC;
constexpr quint16 createFontIndirect = 0x02FB;
constexpr quint16 dibCreatePatternBrush = 0x0142;
constexpr quint16 createPatternBrush = 0x01F9;
constexpr quint16 createPalette = 0x00F7;
constexpr quint16 createRegion = 0x06FF;

// Lines and shapes.
constexpr quint16 lineTo = 0x0213;
constexpr quint16 polyline = 0x0325;
constexpr quint16 polygon = 0x0324;
constexpr quint16 polyPolygon = 0x0538;
constexpr quint16 rectangle = 0x041B;
constexpr quint16 roundRect = 0x061C;
constexpr quint16 ellipse = 0x0418;
constexpr quint16 arc = 0x0817;
constexpr quint16 pie = 0x081A;
constexpr quint16 chord = 0x0830;
constexpr quint16 setPixel = 0x041F;

// Text.
constexpr quint16 textOut = 0x0521;
constexpr quint16 extTextOut = 0x0A32;

// Bitmaps and raster operations.
constexpr quint16 patBlt = 0x061D;
constexpr quint16 dibBitBlt = 0x0940;
constexpr quint16 dibStretchBlt = 0x0B41;
constexpr quint16 stretchDib = 0x0F43;

} // namespace WmfFunction
