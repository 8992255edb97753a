/*
 * Converts stored DIB rows and colour tables to RGB32 values. readDibColourTable builds the
 * 256-colour palette and dibStride gives the size of a padded row. convertDibRow dispatches on
 * depth to the index unpacker or to the direct-colour loops, taking every step-th pixel.
 */
#include "core/formats/bitmap/DibRows.h"

#include <QtEndian>

#include <algorithm>

namespace {

int expandFiveBits(int value)
{
    // Copies the top bits into the low ones, so 31 becomes 255, 16 becomes 132 and 0 stays 0.
    return value << 3 | value >> 2;
}

template <int bitsPerIndex>
void convertIndexes(const uchar *row, const QList<QRgb> &palette, QRgb *target, int count, int step)
{
    constexpr int perByte = 8 / bitsPerIndex;
    constexpr int mask = (1 << bitsPerIndex) - 1;
    for (int x = 0; x < count; ++x) {
        const qsizetype pixel = qsizetype(x) * step;
        // For example, at 4 bits pixel 5 is in byte 2 with shift 0, the low nibble; at 1 bit,
        // pixel 0 has shift 7.
        const int shift = (perByte - 1 - int(pixel % perByte)) * bitsPerIndex; // the first pixel is in the high bits
        // The masked index is below 256, and palettes from readDibColourTable have dibPaletteSize
        // entries.
        target[x] = palette[row[pixel / perByte] >> shift & mask];
    }
}

} // namespace

QList<QRgb> readDibColourTable(QByteArrayView entries, qsizetype count, int entrySize)
{
    QList<QRgb> palette(dibPaletteSize, qRgb(0, 0, 0));
    // Reads no more entries than the view holds, and no more than 256.
    const qsizetype stored = std::min({count, entries.size() / entrySize, qsizetype(dibPaletteSize)});
    for (qsizetype i = 0; i < stored; ++i) {
        const auto *entry = reinterpret_cast<const uchar *>(entries.data() + entrySize * i);
        // Entries are stored blue, green, red.
        palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return palette;
}

qint64 dibStride(qint64 width, int bitsPerPixel)
{
    // For example, width 10 at 24 bits is 240 bits, rounded up to 256, which is 32 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void convertDibRow(const uchar *row, int bitsPerPixel, const QList<QRgb> &palette, QRgb *target, int count, int step)
{
    switch (bitsPerPixel) {
    case 1:
        convertIndexes<1>(row, palette, target, count, step);
        break;
    case 4:
        convertIndexes<4>(row, palette, target, count, step);
        break;
    case 8:
        convertIndexes<8>(row, palette, target, count, step);
        break;
    case 16:
        for (int x = 0; x < count; ++x) {
            const int pixel = qFromLittleEndian<quint16>(row + 2 * qsizetype(x) * step);
            target[x] =
                qRgb(expandFiveBits(pixel >> 10 & 31), expandFiveBits(pixel >> 5 & 31), expandFiveBits(pixel & 31));
        }
        break;
    default: { // 24 or 32 bits
        const int bytesPerPixel = bitsPerPixel / 8;
        for (int x = 0; x < count; ++x) {
            const uchar *pixel = row + bytesPerPixel * qsizetype(x) * step;
            target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
        }
    }
    }
}
