#include "core/formats/wmf/WmfGdiObjects.h"

#include "core/formats/bitmap/DibImage.h"
#include "core/text/WindowsCharsets.h"

#include <algorithm>

namespace {

constexpr quint16 brushSolid = 0;
constexpr quint16 brushNull = 1;
constexpr quint16 brushHatched = 2;
constexpr quint16 brushPattern = 3;
constexpr quint16 brushDibPattern = 5;
constexpr quint16 brushDibPatternPt = 6;
constexpr qsizetype faceNameBytes = 32;
constexpr int windowsWestern = 1252;
constexpr qsizetype fontFaceNameWord = 9;
constexpr qsizetype regionBoundsWord = 7;
constexpr qsizetype patternBitmapWord = 2;

quint8 lowByte(quint16 word)
{
    return quint8(word & 0xFF);
}

quint8 highByte(quint16 word)
{
    return quint8(word >> 8);
}

Qt::BrushStyle hatchStyle(quint16 hatch)
{
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern; // down from left to right
    case 3:
        return Qt::BDiagPattern; // up from left to right
    case 4:
        return Qt::CrossPattern;
    case 5:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// Face names are in the system's code page, taken to be the Western one.
QString readFaceName(const WmfRecord &record, CodePageDecoders &decoders)
{
    const QByteArrayView rest = record.bytesFrom(fontFaceNameWord);
    const QByteArrayView stored = rest.first(std::min(rest.size(), faceNameBytes));
    const qsizetype end = stored.indexOf('\0');
    return decoders.forCodePage(windowsWestern).decode(end < 0 ? stored : stored.first(end));
}

} // namespace

WmfPen readWmfPen(const WmfRecord &record)
{
    // The width is a point whose y is not used.
    return {record.word(0), record.signedWord(1), record.colour(3)};
}

// Pattern styles need a bitmap this record cannot carry; they make a black
// brush.
WmfBrush readWmfBrush(const WmfRecord &record)
{
    switch (record.word(0)) {
    case brushSolid:
        return {WmfBrush::Kind::Solid, record.colour(1), Qt::SolidPattern, {}};
    case brushNull:
        return {WmfBrush::Kind::Null, Qt::black, Qt::NoBrush, {}};
    case brushHatched: {
        const Qt::BrushStyle hatch = hatchStyle(record.word(3));
        const auto kind = hatch == Qt::SolidPattern ? WmfBrush::Kind::Solid : WmfBrush::Kind::Hatched;
        return {kind, record.colour(1), hatch, {}};
    }
    case brushPattern:
    case brushDibPattern:
    case brushDibPatternPt:
        return {WmfBrush::Kind::Solid, Qt::black, Qt::SolidPattern, {}};
    default:
        return {WmfBrush::Kind::Solid, record.colour(1), Qt::SolidPattern, {}};
    }
}

// A pattern brush of the first style stores a monochrome bitmap whose
// colour table is always in colours.
WmfPatternBrush readWmfPatternBrush(const WmfRecord &record)
{
    const bool paletteIndexes = record.word(0) != brushPattern && record.word(1) == dibPaletteColours;
    return {record.bytesFrom(patternBitmapWord), paletteIndexes};
}

WmfFont readWmfFont(const WmfRecord &record, CodePageDecoders &decoders)
{
    WmfFont font;
    font.height = record.signedWord(0);
    font.escapement = record.signedWord(2);
    font.weight = record.signedWord(4);
    font.italic = lowByte(record.word(5)) != 0;
    font.underline = highByte(record.word(5)) != 0;
    font.strikeOut = lowByte(record.word(6)) != 0;
    font.charSet = highByte(record.word(6));
    font.pitchAndFamily = highByte(record.word(8));
    font.faceName = readFaceName(record, decoders);
    return font;
}

WmfRegion readWmfRegion(const WmfRecord &record)
{
    return {record.signedWord(regionBoundsWord), record.signedWord(regionBoundsWord + 1),
            record.signedWord(regionBoundsWord + 2), record.signedWord(regionBoundsWord + 3)};
}
