/*
 * Builds metafiles byte by byte: each WmfWriter call appends one record, a 32-bit size in words,
 * the function number and then the parameters, to one buffer, and plain, placeable or pixels wraps
 * that buffer in headers. The free helpers make parameter bytes: words and doubleWord encode
 * integers, colour packs an RGB, dib builds a bitmap, and quadrantDib, stretchDib and extTextOut
 * put together records the tests use often. Calls chain by returning the writer, and select takes
 * an object-table slot number, which the tests count from 0 in creation order.
 */
#pragma once

// A small metafile writer for the tests: records as 16-bit words, with a
// plain or a placeable header in front and the end-of-file record behind.
#include "Colours.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QtEndian>

namespace Record {
// Record function numbers as written into each record.
constexpr quint16 saveDc = 0x001E;
constexpr quint16 restoreDc = 0x0127;
constexpr quint16 setBkColor = 0x0201;
constexpr quint16 setBkMode = 0x0102;
constexpr quint16 setMapMode = 0x0103;
constexpr quint16 setPolyFillMode = 0x0106;
constexpr quint16 setStretchBltMode = 0x0107; // not played
constexpr quint16 setTextAlign = 0x012E;
constexpr quint16 setTextColor = 0x0209;
constexpr quint16 setWindowOrg = 0x020B;
constexpr quint16 setWindowExt = 0x020C;
constexpr quint16 setViewportOrg = 0x020D;
constexpr quint16 setViewportExt = 0x020E;
constexpr quint16 offsetWindowOrg = 0x020F;
constexpr quint16 offsetViewportOrg = 0x0211;
constexpr quint16 scaleWindowExt = 0x0410;
constexpr quint16 scaleViewportExt = 0x0412;
constexpr quint16 moveTo = 0x0214;
constexpr quint16 lineTo = 0x0213;
constexpr quint16 excludeClipRect = 0x0415;
constexpr quint16 intersectClipRect = 0x0416;
constexpr quint16 offsetClipRgn = 0x0220;
constexpr quint16 selectClipRegion = 0x012C;
constexpr quint16 selectObject = 0x012D;
constexpr quint16 deleteObject = 0x01F0;
constexpr quint16 createPenIndirect = 0x02FA;
constexpr quint16 createBrushIndirect = 0x02FC;
constexpr quint16 createFontIndirect = 0x02FB;
constexpr quint16 dibCreatePatternBrush = 0x0142;
constexpr quint16 createRegion = 0x06FF;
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
constexpr quint16 textOut = 0x0521;
constexpr quint16 extTextOut = 0x0A32;
constexpr quint16 patBlt = 0x061D;
constexpr quint16 dibBitBlt = 0x0940;
constexpr quint16 dibStretchBlt = 0x0B41;
constexpr quint16 stretchDib = 0x0F43;
} // namespace Record

// Style values for the pen and brush records, and the modes setBkMode takes.
constexpr int brushSolid = 0;
constexpr int brushNull = 1;
constexpr int brushHatched = 2;
constexpr int penNull = 5;
constexpr int transparent = 1;
constexpr int opaque = 2;

// Raster operations.
constexpr quint32 srcCopy = 0x00CC0020;
constexpr quint32 srcAnd = 0x008800C6;
constexpr quint32 patCopy = 0x00F00021;
constexpr quint32 patInvert = 0x005A0049;
constexpr quint32 dstInvert = 0x00550009;
constexpr quint32 blackness = 0x00000042;
constexpr quint32 whiteness = 0x00FF0062;

// Each value is cut to 16 bits, so a negative value becomes its two's complement: -20 is written
// as 0xFFEC.
inline QByteArray words(const QList<int> &values)
{
    QByteArray bytes(2 * values.size(), '\0');
    for (qsizetype i = 0; i < values.size(); ++i)
        qToLittleEndian(quint16(values[i]), bytes.data() + 2 * i);
    return bytes;
}

// Low word first, so 0x00010002 becomes the words 2 and 1, a little-endian 32-bit value.
inline QByteArray doubleWord(quint32 value)
{
    return words({int(value & 0xFFFF), int(value >> 16)});
}

// Two words holding the bytes red, green, blue and zero, so qRgb(255, 0, 0) gives {255, 0}.
inline QList<int> colour(QRgb rgb)
{
    return {qRed(rgb) | qGreen(rgb) << 8, qBlue(rgb)};
}

// Text in records is padded to whole words.
inline QByteArray padded(QByteArray bytes)
{
    if (bytes.size() % 2)
        bytes += '\0';
    return bytes;
}

// A bitmap with a 40-byte header: `rows` as stored (bottom-up when the
// height is positive), each padded to four bytes by the caller.
inline QByteArray dib(int width, int height, int bitsPerPixel, const QList<QRgb> &palette, const QByteArray &rows)
{
    QByteArray bytes = doubleWord(40) + doubleWord(quint32(width)) + doubleWord(quint32(height))
        + words({1, bitsPerPixel}) + doubleWord(0) + doubleWord(quint32(rows.size())) + doubleWord(0) + doubleWord(0)
        + doubleWord(quint32(palette.size())) + doubleWord(0);
    for (const QRgb entry : palette)
        bytes += QByteArray(1, char(qBlue(entry))) + char(qGreen(entry)) + char(qRed(entry)) + '\0';
    return bytes + rows;
}

class WmfWriter {
public:
    WmfWriter &addBytes(quint16 function, const QByteArray &parameters)
    {
        // The size counts the three header words plus the parameters; size() / 2 ignores an odd
        // last byte, so text goes through padded first. For example, textOut of "HH" has four
        // parameter words, so its size is 7.
        records_ += doubleWord(quint32(3 + parameters.size() / 2)) + words({function}) + parameters;
        return *this;
    }
    WmfWriter &add(quint16 function, const QList<int> &values) { return addBytes(function, words(values)); }
    // Appends bytes as given, with no record header added.
    WmfWriter &append(const QByteArray &records)
    {
        records_ += records;
        return *this;
    }
    // A record whose size field says `sizeInWords`, whatever follows.
    WmfWriter &addRaw(quint32 sizeInWords, quint16 function, const QByteArray &parameters = {})
    {
        records_ += doubleWord(sizeInWords) + words({function}) + parameters;
        return *this;
    }

    WmfWriter &window(int x, int y, int width, int height)
    {
        // Records store their parameters in reverse, so y comes before x and height before width;
        // rectangle and textOut reverse theirs in the same way.
        return add(Record::setWindowOrg, {y, x}).add(Record::setWindowExt, {height, width});
    }
    WmfWriter &pen(int style, int width, QRgb rgb)
    {
        return add(Record::createPenIndirect, QList<int>{style, width, 0} + colour(rgb));
    }
    WmfWriter &brush(int style, QRgb rgb, int hatch = 0)
    {
        return add(Record::createBrushIndirect, QList<int>{style} + colour(rgb) + QList<int>{hatch});
    }
    WmfWriter &font(int height, int escapement = 0, int charSet = 0)
    {
        // The face name fills a zero-padded 32-byte field.
        QByteArray face("DejaVu Sans");
        face.resize(32, '\0');
        // Words: height, width 0, escapement, an orientation equal to it, weight 400, italic and
        // underline 0, then strikeout in the low byte and the character set in the high byte, then
        // two zero words for the precisions, quality and pitch-and-family.
        return addBytes(Record::createFontIndirect,
                        words({height, 0, escapement, escapement, 400, 0, charSet << 8, 0, 0}) + face);
    }
    WmfWriter &select(int index) { return add(Record::selectObject, {index}); }
    WmfWriter &rectangle(int left, int top, int right, int bottom)
    {
        return add(Record::rectangle, {bottom, right, top, left});
    }
    // A solid pen and brush of one colour, in slots `slot` and `slot + 1`.
    WmfWriter &solid(QRgb rgb, int slot) { return pen(0, 0, rgb).brush(brushSolid, rgb).select(slot).select(slot + 1); }
    WmfWriter &textOut(int x, int y, const QByteArray &text)
    {
        // A count word, the padded text, then the reference point y first.
        return addBytes(Record::textOut, words({int(text.size())}) + padded(text) + words({y, x}));
    }

    QByteArray records() const { return records_; }

    QByteArray plain(int objects = 64) const
    {
        // Header words: type 1, a header of 9 words, version 0x0300, a file size of 0, the
        // object-table size, a largest record of 0 and a parameter count of 0.
        return words({1, 9, 0x0300}) + doubleWord(0) + words({objects}) + doubleWord(0) + words({0}) + records_
            + endOfFile();
    }
    QByteArray placeable(int left, int top, int right, int bottom, int unitsPerInch, int objects = 64) const
    {
        // Placeable header: the key, a zero handle, the bounds, units per inch, a reserved zero
        // and a zero checksum word, followed by the plain header.
        return doubleWord(0x9AC6CDD7) + words({0, left, top, right, bottom, unitsPerInch}) + doubleWord(0) + words({0})
            + plain(objects);
    }
    // A picture `width` by `height` pixels from the origin, a unit a pixel.
    QByteArray pixels(int width = 100, int height = 100, int objects = 64) const
    {
        return placeable(0, 0, width, height, 96, objects);
    }

private:
    // A record of three words with function 0, which ends the file.
    static QByteArray endOfFile() { return doubleWord(3) + words({0}); }

    QByteArray records_;
};

// A window 100 units square, from the origin.
inline WmfWriter square()
{
    WmfWriter writer;
    writer.window(0, 0, 100, 100);
    return writer;
}

// 2 x 2 bitmaps whose pixels are, top row first, red, green, blue, white.
inline QByteArray quadrantDib(int bitsPerPixel, bool topDown)
{
    // Rows are padded to four bytes; depths other than 1, 4, 8, 24 and 32 are not handled and
    // leave the rows empty.
    const QList<QRgb> palette{red, green, blue, white};
    QByteArray top;
    QByteArray bottom;
    switch (bitsPerPixel) {
    case 4:
        top = QByteArray::fromHex("01000000");
        bottom = QByteArray::fromHex("23000000");
        break;
    case 8:
        top = QByteArray::fromHex("00010000");
        bottom = QByteArray::fromHex("02030000");
        break;
    case 24:
        top = QByteArray::fromHex("0000ff00ff000000");
        bottom = QByteArray::fromHex("ff0000ffffff0000");
        break;
    case 32:
        top = QByteArray::fromHex("0000ff0000ff0000");
        bottom = QByteArray::fromHex("ff000000ffffff00");
        break;
    }
    // Only depths up to 8 bits carry a palette.
    const QList<QRgb> table = bitsPerPixel <= 8 ? palette : QList<QRgb>{};
    // A negative height marks top-down rows, stored top row first; otherwise the bottom row is
    // stored first.
    return dib(2, topDown ? -2 : 2, bitsPerPixel, table, topDown ? top + bottom : bottom + top);
}

// StretchDIBits of all of a 2 x 2 bitmap onto (10, 10) - (90, 90).
inline WmfWriter stretchDib(const QByteArray &bitmap, quint32 operation = srcCopy)
{
    WmfWriter writer = square();
    // Reversed parameters: usage 0, source height and width 2, source y and x 0, target height and
    // width 80, target y and x 10.
    writer.addBytes(Record::stretchDib, doubleWord(operation) + words({0, 2, 2, 0, 0, 80, 80, 10, 10}) + bitmap);
    return writer;
}

inline QByteArray extTextOut(int x, int y, int options, const QList<int> &box, const QByteArray &text,
                             const QList<int> &spacing = {})
{
    // Reference point y first, character count and options, then the box (left, top, right,
    // bottom, or nothing), the padded text and any advances.
    return words(QList<int>{y, x, int(text.size()), options} + box) + padded(text) + words(spacing);
}
