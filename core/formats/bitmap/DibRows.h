#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRgb>
#include <QtGlobal>

// The rows and colour tables of uncompressed device-independent bitmaps, as
// clips and metafiles store them.

constexpr int dibPaletteSize = 256;

// A colour table of `count` entries of `entrySize` bytes each (blue, green,
// red and, when 4, an unused byte), as many as `entries` holds. The result
// always has dibPaletteSize colours, so any 8-bit index is in it; the ones
// the table lacks are black.
QList<QRgb> readDibColourTable(QByteArrayView entries, qsizetype count, int entrySize = 4);

// The bytes a stored row takes: rows are padded to four bytes.
qint64 dibStride(qint64 width, int bitsPerPixel);

// Converts `count` pixels of a row of 1, 4 or 8 bits (indexes into a
// palette of dibPaletteSize colours), 16 (5-5-5), 24 or 32 bits (blue,
// green, red, unused) to RGB32, taking every `step`-th pixel of the row.
// The caller makes sure the row holds them all.
void convertDibRow(const uchar *row, int bitsPerPixel, const QList<QRgb> &palette, QRgb *target, int count,
                   int step = 1);
