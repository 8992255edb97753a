#include "core/formats/wmf/WmfStateRecords.h"

namespace {

constexpr quint16 transparentBackground = 1;
constexpr quint16 windingFill = 2;

// Records keep a point as y, then x.
QPointF pointAt(const WmfRecord &record, qsizetype index)
{
    return QPointF(record.signedWord(index + 1), record.signedWord(index));
}

QSizeF extentAt(const WmfRecord &record, qsizetype index)
{
    return QSizeF(record.signedWord(index + 1), record.signedWord(index));
}

WmfMapping &changeMapping(WmfPlayback &playback)
{
    return playback.change(WmfPlayback::MappingChange).mapping;
}

} // namespace

void playSaveDc(WmfPlayback &playback, const WmfRecord &)
{
    playback.deviceContext().save();
}

void playRestoreDc(WmfPlayback &playback, const WmfRecord &record)
{
    if (playback.deviceContext().restore(record.signedWord(0)))
        playback.change(WmfPlayback::AllChanges);
}

void playSetMapMode(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).setMode(record.word(0));
}

void playSetWindowOrg(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).setWindowOrigin(pointAt(record, 0));
}

void playSetWindowExt(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).setWindowExtent(extentAt(record, 0));
}

void playSetViewportOrg(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).setViewportOrigin(pointAt(record, 0));
}

void playSetViewportExt(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).setViewportExtent(extentAt(record, 0));
}

void playOffsetWindowOrg(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).offsetWindowOrigin(pointAt(record, 0));
}

void playOffsetViewportOrg(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).offsetViewportOrigin(pointAt(record, 0));
}

// Both scale records hold the y denominator, y numerator, x denominator and
// x numerator, in that order.
void playScaleWindowExt(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).scaleWindowExtent(record.signedWord(3), record.signedWord(2), record.signedWord(1),
                                              record.signedWord(0));
}

void playScaleViewportExt(WmfPlayback &playback, const WmfRecord &record)
{
    changeMapping(playback).scaleViewportExtent(record.signedWord(3), record.signedWord(2), record.signedWord(1),
                                                record.signedWord(0));
}

void playSetBkColor(WmfPlayback &playback, const WmfRecord &record)
{
    playback.change(WmfPlayback::BackgroundChange).backgroundColour = record.colour(0);
}

void playSetBkMode(WmfPlayback &playback, const WmfRecord &record)
{
    playback.change(WmfPlayback::BackgroundChange).opaqueBackground = record.word(0) != transparentBackground;
}

void playSetPolyFillMode(WmfPlayback &playback, const WmfRecord &record)
{
    playback.change(0).fillRule = record.word(0) == windingFill ? Qt::WindingFill : Qt::OddEvenFill;
}

void playSetTextAlign(WmfPlayback &playback, const WmfRecord &record)
{
    playback.change(0).textAlign = record.word(0);
}

// Text is drawn with a pen of this colour.
void playSetTextColor(WmfPlayback &playback, const WmfRecord &record)
{
    playback.change(WmfPlayback::PenChange).textColour = record.colour(0);
}

void playMoveTo(WmfPlayback &playback, const WmfRecord &record)
{
    playback.change(0).position = pointAt(record, 0).toPoint();
}
