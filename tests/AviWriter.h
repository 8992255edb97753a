/*
 * Builds AVI test files byte for byte from little-endian helpers. chunk wraps a payload with its
 * id and size, and list and aviFile nest chunks inside one another. ClipPlan gathers one video
 * stream's settings so that aviFile(plan) can produce a whole clip.
 */
#pragma once

// A small AVI writer for the tests of the clip reader and the animation
// control: RIFF chunks, headers and whole clips of one video stream.
#include "Colours.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>
#include <QTest>
#include <QtEndian>

#include <initializer_list>

// These values go into the bitmap header's compression field, and biRle8 also switches the frame
// chunks to the "00dc" id.
constexpr quint32 biRgb = 0;
constexpr quint32 biRle8 = 1;
constexpr quint32 biBitfields = 3;

inline QByteArray le32(quint32 value)
{
    // The value is written in little-endian order into a zero-filled buffer of its exact width, so
    // le32(1) gives 01 00 00 00.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    // Only the low byte of each int is kept.
    for (const int value : values)
        result += char(value);
    return result;
}

inline QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    // The size field counts only the data. An odd-length payload gets one zero pad byte so the
    // next chunk starts at an even offset, e.g. "padding" (7 bytes) takes 8 bytes after its
    // header.
    QByteArray bytes = id + le32(quint32(data.size())) + data;
    if (data.size() % 2)
        bytes += '\0';
    return bytes;
}

inline QByteArray list(const QByteArray &type, const QByteArray &body)
{
    // The list type counts toward the chunk size, so a LIST's size is 4 plus its body.
    return chunk("LIST", type + body);
}

inline QByteArray mainHeader(quint32 microsecondsPerFrame)
{
    // Only the frame time is set, and the other 52 bytes of the 56-byte main header stay zero.
    return chunk("avih", le32(microsecondsPerFrame) + QByteArray(52, '\0'));
}

inline QByteArray streamList(const QByteArray &type, const QByteArray &format, quint32 scale = 1, quint32 rate = 10)
{
    // The 4-byte type, 16 zero bytes, scale, rate and 28 zero bytes make a 56-byte stream header.
    // The defaults give rate/scale = 10 frames a second.
    const QByteArray header = type + QByteArray(16, '\0') + le32(scale) + le32(rate) + QByteArray(28, '\0');
    return list("strl", chunk("strh", header) + chunk("strf", format));
}

inline QByteArray bitmapHeader(qint32 width, qint32 height, quint16 bitsPerPixel, quint32 compression,
                               quint32 coloursUsed)
{
    // These fields make a 40-byte bitmap info header, which includes one plane, 12 zero bytes
    // before the colour count, and a zero count of important colours.
    return le32(40) + le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(bitsPerPixel) + le32(compression)
        + QByteArray(12, '\0') + le32(coloursUsed) + le32(0);
}

inline QByteArray paletteBytes(const QList<QRgb> &palette)
{
    QByteArray result;
    for (const QRgb colour : palette)
        result += bytes({qBlue(colour), qGreen(colour), qRed(colour), 0});
    return result;
}

inline QByteArray aviFile(const QByteArray &headerListBody, const QByteArray &moviBody)
{
    // The "AVI " form type opens the RIFF body, followed by the header list, a JUNK chunk, the
    // movie list and an empty index.
    return chunk("RIFF",
                 "AVI " + list("hdrl", headerListBody) + chunk("JUNK", "padding") + list("movi", moviBody)
                     + chunk("idx1", QByteArray()));
}

// The defaults give a 2 x 2, 8-bit uncompressed clip at 100000 microseconds a frame, which is ten
// frames a second.
struct ClipPlan {
    qint32 width = 2;
    qint32 height = 2; // negative: top-down
    quint16 bitsPerPixel = 8;
    quint32 compression = biRgb;
    QList<QRgb> palette = {};
    QList<QByteArray> frames = {};
    quint32 microsecondsPerFrame = 100000;
};

inline QByteArray videoFormat(const ClipPlan &plan)
{
    // The colour count in the header is the palette's length, so an empty palette writes 0.
    return bitmapHeader(plan.width, plan.height, plan.bitsPerPixel, plan.compression, quint32(plan.palette.size()))
        + paletteBytes(plan.palette);
}

// A file with the one video stream of `plan`.
inline QByteArray aviFile(const ClipPlan &plan)
{
    const QByteArray frameId = plan.compression == biRle8 ? "00dc" : "00db";
    QByteArray movi;
    for (const QByteArray &frame : plan.frames)
        movi += chunk(frameId, frame);
    return aviFile(mainHeader(plan.microsecondsPerFrame) + streamList("vids", videoFormat(plan)), movi);
}

// Palette entry i is qRgb(i, 100, 200), so a pixel's red tells its index.
inline QList<QRgb> indexPalette()
{
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, 100, 200));
    return palette;
}

// A 4 x 3 RLE8 clip (bottom-up) with the index palette.
inline ClipPlan rlePlan(const QList<QByteArray> &frames)
{
    return {
        .width = 4, .height = 3, .bitsPerPixel = 8, .compression = biRle8, .palette = indexPalette(), .frames = frames};
}

inline QByteArray solidRleFrame(int index)
{
    // Each row is a run of 4 pixels of `index`. The first two rows end with end-of-line (0, 0),
    // and the last row ends with end-of-bitmap (0, 1), so three rows fill the 4 x 3 frame.
    return bytes({4, index, 0, 0, 4, index, 0, 0, 4, index, 0, 1});
}

// The clip the program ships.
inline QString shippedClipPath()
{
    return QFINDTESTDATA("../resources/search.avi");
}
