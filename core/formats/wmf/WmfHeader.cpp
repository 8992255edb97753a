/*
 * Recognises and reads the headers in front of a metafile's records: an optional placeable header
 * of 22 bytes, known by its key, then the plain header of 9 words. startsLikeWmf only looks at the
 * first bytes, while readWmfHeader checks the plain header wherever it starts and gives the offset
 * of the first record.
 */
#include "core/formats/wmf/WmfHeader.h"

#include <QtEndian>

namespace {

constexpr quint32 placeableKey = 0x9AC6CDD7;
constexpr qsizetype placeableHeaderBytes = 22;
constexpr quint16 plainHeaderWords = 9;
constexpr qsizetype plainHeaderBytes = 2 * plainHeaderWords;
constexpr quint16 memoryMetafile = 1;
constexpr quint16 diskMetafile = 2;
constexpr quint16 versionWithoutDibs = 0x0100;
constexpr quint16 versionWithDibs = 0x0300;

quint16 readU16(QByteArrayView bytes, qsizetype pos)
{
    // Words are little-endian, and the caller keeps pos + 2 within the bytes.
    return qFromLittleEndian<quint16>(bytes.data() + pos);
}

bool startsWithPlaceableKey(QByteArrayView bytes)
{
    return bytes.size() >= 4 && qFromLittleEndian<quint32>(bytes.data()) == placeableKey;
}

// Needs the type, header size and version words.
bool startsWithPlainHeader(QByteArrayView bytes)
{
    if (bytes.size() < 6)
        return false;
    const quint16 type = readU16(bytes, 0);
    const quint16 version = readU16(bytes, 4);
    // The second word is the header's own size in words, so a plain header is taken only when it
    // says 9.
    return (type == memoryMetafile || type == diskMetafile) && readU16(bytes, 2) == plainHeaderWords
        && (version == versionWithoutDibs || version == versionWithDibs);
}

} // namespace

bool startsLikeWmf(QByteArrayView head)
{
    return startsWithPlaceableKey(head) || startsWithPlainHeader(head);
}

std::optional<WmfHeader> readWmfHeader(QByteArrayView bytes)
{
    WmfHeader header;
    qsizetype plainStart = 0;
    if (startsWithPlaceableKey(bytes)) {
        if (bytes.size() < placeableHeaderBytes)
            return std::nullopt;
        // The bounding box is four signed words from byte 6, and the units an inch are at byte 14;
        // bytes 4 and 5 and the words after the units are not read.
        header.placeable =
            WmfPlaceableHeader{qint16(readU16(bytes, 6)), qint16(readU16(bytes, 8)), qint16(readU16(bytes, 10)),
                               qint16(readU16(bytes, 12)), readU16(bytes, 14)};
        plainStart = placeableHeaderBytes;
    }
    const QByteArrayView plain = bytes.sliced(plainStart);
    if (plain.size() < plainHeaderBytes || !startsWithPlainHeader(plain))
        return std::nullopt;
    // The object count is the sixth word of the plain header, at byte 10.
    header.objectCount = readU16(plain, 10);
    // With a placeable header the first record starts at 22 + 18 = 40; without one, at 18.
    header.recordsOffset = plainStart + plainHeaderBytes;
    return header;
}
