#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The placeable header some metafiles start with: where the picture lies
// in its logical units and how many of them make an inch.
struct WmfPlaceableHeader {
    qint16 left = 0;
    qint16 top = 0;
    qint16 right = 0;
    qint16 bottom = 0;
    quint16 unitsPerInch = 0;
};

// The headers in front of a metafile's records.
struct WmfHeader {
    std::optional<WmfPlaceableHeader> placeable;
    int objectCount = 0;         // the size of the object table
    qsizetype recordsOffset = 0; // where the first record starts
};

// Whether `head` starts with a placeable header's key or with a plain
// header (a memory or disk metafile of a known version, with a header of 9
// words).
bool startsLikeWmf(QByteArrayView head);

// The headers, or nothing when they are not there whole.
std::optional<WmfHeader> readWmfHeader(QByteArrayView bytes);
