/*
 * Turns the bytes of a device-independent bitmap into a sampled RGB32 image. readLayout reads
 * either the 12-byte core header or a header of 40 bytes or more. decodeDib then refuses any
 * compression other than plain bit fields, finds where the colour table and the rows start, and
 * checks that every row lies inside the bytes before any pixel is read. The table becomes a
 * 256-colour palette, or greys for palette indexes. sampleStep picks the step that bounds the
 * pixel count, and each output row is filled by convertDibRow.
 */
#include "core/formats/bitmap/DibImage.h"

#include "core/formats/bitmap/DibRows.h"

#include <QtEndian>

#include <cmath>

namespace {

constexpr quint32 coreHeaderBytes = 12;
constexpr quint32 infoHeaderBytes = 40;
constexpr quint32 compressionNone = 0;
constexpr quint32 compressionBitfields = 3;
constexpr qint64 bitfieldMasksBytes = 12;

// The header fields decodeDib needs, held as qint64 so that the offset and size sums are done in
// 64 bits.
struct DibLayout {
    qint64 width = 0;
    qint64 height = 0; // negative: top-down
    int bitsPerPixel = 0;
    quint32 compression = compressionNone;
    qint64 coloursUsed = 0;
    qint64 headerBytes = 0;
    // Bytes per colour-table entry: 3 for the core header's tables, 4 otherwise.
    int colourEntryBytes = 4;
};

// Precondition: pos + 2 lies within bytes; nothing here checks it.
quint16 readU16(QByteArrayView bytes, qsizetype pos)
{
    return qFromLittleEndian<quint16>(bytes.data() + pos);
}

quint32 readU32(QByteArrayView bytes, qsizetype pos)
{
    return qFromLittleEndian<quint32>(bytes.data() + pos);
}

std::optional<DibLayout> readLayout(QByteArrayView bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const quint32 headerBytes = readU32(bytes, 0);
    // The core header has unsigned 16-bit width and height at offsets 4 and 6 and the bit count at
    // 10. Its bitmaps are therefore never top-down and have no compression or colour count.
    if (headerBytes == coreHeaderBytes && bytes.size() >= coreHeaderBytes)
        return DibLayout{readU16(bytes, 4), readU16(bytes, 6), readU16(bytes, 10), compressionNone, 0, headerBytes, 3};
    // A later header is at least 40 bytes and must fit in bytes, which keeps the fixed reads
    // below, all ending by offset 36, in range.
    if (headerBytes < infoHeaderBytes || headerBytes > quint32(bytes.size()))
        return std::nullopt;
    // Width and height are signed 32-bit, so a negative height survives to mean top-down.
    return DibLayout{qint32(readU32(bytes, 4)),
                     qint32(readU32(bytes, 8)),
                     readU16(bytes, 14),
                     readU32(bytes, 16),
                     readU32(bytes, 32),
                     headerBytes,
                     4};
}

bool isSupportedDepth(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24
        || bitsPerPixel == 32;
}

// Bit fields are read when they are the layout plain rows have anyway.
bool hasPlainBitfields(QByteArrayView bytes, const DibLayout &layout)
{
    // The three masks follow the 40 bytes of header fields, so 52 bytes are needed.
    if (bytes.size() < infoHeaderBytes + bitfieldMasksBytes)
        return false;
    const quint32 red = readU32(bytes, infoHeaderBytes);
    const quint32 green = readU32(bytes, infoHeaderBytes + 4);
    const quint32 blue = readU32(bytes, infoHeaderBytes + 8);
    if (layout.bitsPerPixel == 32)
        return red == 0xFF0000 && green == 0xFF00 && blue == 0xFF;
    return layout.bitsPerPixel == 16 && red == 0x7C00 && green == 0x3E0 && blue == 0x1F;
}

// The smallest step that keeps the sampled image within `maxPixels`.
int sampleStep(qint64 width, qint64 height, qint64 maxPixels)
{
    auto sampled = [&](qint64 step) { return ((width + step - 1) / step) * ((height + step - 1) / step); };
    // Starts from the square root of the shrink ratio, which rounding up each axis can leave too
    // small, then steps up. Example: 4000 x 3000 with maxPixels 1000000 gives 3; 1334 x 1000 is
    // too many, so 4 is returned (1000 x 750).
    qint64 step = std::max<qint64>(1, qint64(std::sqrt(double(width) * double(height) / double(maxPixels))));
    while (sampled(step) > maxPixels)
        ++step;
    return int(step);
}

QList<QRgb> greyIndexes(QByteArrayView entries, qint64 count)
{
    QList<QRgb> palette(dibPaletteSize, qRgb(0, 0, 0));
    const qint64 stored = std::min({count, qint64(entries.size() / 2), qint64(dibPaletteSize)});
    for (qint64 i = 0; i < stored; ++i) {
        // Each entry is a 16-bit palette index, and its low byte becomes the grey level.
        const int index = readU16(entries, 2 * i) & 0xFF;
        palette[i] = qRgb(index, index, index);
    }
    return palette;
}

} // namespace

std::optional<DibImage> decodeDib(QByteArrayView bytes, bool paletteIndexes, qint64 maxPixels)
{
    const auto layout = readLayout(bytes);
    if (!layout || !isSupportedDepth(layout->bitsPerPixel) || layout->width < 1 || layout->height == 0)
        return std::nullopt;
    qint64 tableOffset = layout->headerBytes;
    // Bit fields pass only when they match the plain layout. The masks come after a 40-byte
    // header, which moves the table, but lie inside any longer header.
    if (layout->compression == compressionBitfields && hasPlainBitfields(bytes, *layout)) {
        if (layout->headerBytes == infoHeaderBytes)
            tableOffset += bitfieldMasksBytes;
    } else if (layout->compression != compressionNone) {
        return std::nullopt;
    }

    const bool indexed = layout->bitsPerPixel <= 8;
    const qint64 maxColours = indexed ? qint64(1) << layout->bitsPerPixel : 0;
    // For indexed depths a count of 0, or one at or above the depth's maximum, means the full
    // table; 4 bits with a count of 0 gives 16 entries. Deeper bitmaps skip the stored count of
    // entries, often 0.
    const qint64 colours =
        layout->coloursUsed && (!indexed || layout->coloursUsed < maxColours) ? layout->coloursUsed : maxColours;
    // Palette-index tables take 2 bytes per entry whatever the header says.
    const int entryBytes = paletteIndexes ? 2 : layout->colourEntryBytes;
    const qint64 bitsOffset = tableOffset + colours * entryBytes;
    const qint64 height = std::abs(layout->height);
    const qint64 stride = dibStride(layout->width, layout->bitsPerPixel);
    // The checks run in this order so that nothing overflows: the height is compared with the
    // number of whole rows that fit instead of multiplying it by the stride. A 10-pixel row at 24
    // bits takes 32 bytes.
    if (bitsOffset > bytes.size() || stride > bytes.size() - bitsOffset
        || height > (bytes.size() - bitsOffset) / stride)
        return std::nullopt;

    const QByteArrayView table = bytes.sliced(tableOffset, bitsOffset - tableOffset);
    const QList<QRgb> palette =
        paletteIndexes ? greyIndexes(table, colours) : readDibColourTable(table, colours, layout->colourEntryBytes);
    DibImage dib;
    dib.bitmapSize = QSize(int(layout->width), int(height));
    dib.bottomUp = layout->height > 0;
    dib.step = sampleStep(layout->width, height, maxPixels);
    const int step = dib.step;
    // The output is ceil(width / step) by ceil(height / step).
    dib.image = QImage(int((layout->width + step - 1) / step), int((height + step - 1) / step), QImage::Format_RGB32);
    // A null image here means Qt could not allocate it.
    if (dib.image.isNull())
        return std::nullopt;
    const auto *bits = reinterpret_cast<const uchar *>(bytes.data() + bitsOffset);
    for (int y = 0; y < dib.image.height(); ++y) {
        const qint64 bitmapRow = qint64(y) * step;
        // For bottom-up data, output row 0 comes from the last stored row.
        const qint64 storedRow = dib.bottomUp ? height - 1 - bitmapRow : bitmapRow;
        convertDibRow(bits + storedRow * stride, layout->bitsPerPixel, palette,
                      reinterpret_cast<QRgb *>(dib.image.scanLine(y)), dib.image.width(), step);
    }
    return dib;
}
