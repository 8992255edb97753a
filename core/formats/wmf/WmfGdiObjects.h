#pragma once

#include "core/formats/wmf/WmfRecord.h"
#include "core/text/WindowsCharsets.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QString>

#include <variant>

// The objects a metafile creates into its object table and selects into
// the device context, as the records describe them.

struct WmfPen {
    static constexpr quint16 lineStyleMask = 0x000F;
    static constexpr quint16 solidLine = 0;
    static constexpr quint16 noLine = 5;

    quint16 style = solidLine; // the line style in the low bits, end cap and join above
    int width = 0;             // in logical units; 0 is one pixel whatever the mapping
    QColor colour = Qt::black;

    quint16 lineStyle() const { return style & lineStyleMask; }
};

struct WmfBrush {
    enum class Kind { Solid, Null, Hatched, Pattern };
    Kind kind = Kind::Solid;
    QColor colour = Qt::white;
    Qt::BrushStyle hatch = Qt::SolidPattern;
    QImage pattern; // for Kind::Pattern
};

// A brush whose pattern is a bitmap. It keeps the bitmap's bytes, which
// stay in the file's buffer, until it is selected: a table full of them
// costs no more than the file.
struct WmfPatternBrush {
    QByteArrayView bitmap;
    bool paletteIndexes = false; // the colour table holds palette indexes
};

struct WmfFont {
    int height = 0;     // logical units; negative: of the characters, positive: of the cells, 0: a default
    int escapement = 0; // tenths of a degree, counterclockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = 0;
    quint8 pitchAndFamily = 0;
    QString faceName;

    bool operator==(const WmfFont &) const = default;
};

// Only the bounding rectangle of a region is kept, in logical units.
struct WmfRegion {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Palettes take a slot in the table but are not used.
struct WmfPalette {};

using WmfObject = std::variant<WmfPen, WmfBrush, WmfPatternBrush, WmfFont, WmfRegion, WmfPalette>;

// The objects the create records hold. A record shorter than its object
// reads the missing fields as 0, so that it still takes its slot, as the
// indexes of later records count on.
WmfPen readWmfPen(const WmfRecord &record);
WmfBrush readWmfBrush(const WmfRecord &record);
WmfPatternBrush readWmfPatternBrush(const WmfRecord &record);
WmfFont readWmfFont(const WmfRecord &record, CodePageDecoders &decoders);
WmfRegion readWmfRegion(const WmfRecord &record);
