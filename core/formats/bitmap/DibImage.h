#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

#include <optional>

// A device-independent bitmap as metafile records carry it: a header (the
// 40-byte one or a later one, or the old 12-byte one), a colour table and
// uncompressed rows of 1, 4, 8, 16 (5-5-5), 24 or 32 bits.
struct DibImage {
    QImage image;         // top row first; every step-th pixel of the bitmap on both axes
    QSize bitmapSize;     // the bitmap's own size
    bool bottomUp = true; // the first row stored is the bottom one
    int step = 1;
};

// The colour-use word of a metafile record that says a bitmap's colour
// table holds palette indexes.
constexpr quint16 dibPaletteColours = 1;

// Nothing for compressed bitmaps, for sizes that are not positive, and when
// `bytes` do not hold every row: the image never costs more than the bytes
// it comes from allow. A bitmap of more than `maxPixels` pixels is sampled
// down to no more than that. With `paletteIndexes` the colour table holds
// indexes into a palette, which is not kept: they are shown as greys.
std::optional<DibImage> decodeDib(QByteArrayView bytes, bool paletteIndexes, qint64 maxPixels);
