/*
 * Players for the records that change the device context's state. Each reads its words from the
 * record and writes the result into the state that `playback.change` hands out, naming the part of
 * the painter setup it affects: background, pen, mapping, or no flag at all. Saving and restoring
 * go through the device context itself.
 */
#include "core/formats/wmf/WmfStateRecords.h"

#include "core/formats/wmf/WmfMappingRecords.h"

namespace {

// The background mode's value for transparent; every other value counts as opaque.
constexpr quint16 transparentBackground = 1;
// Any fill mode other than this one reads as odd-even.
constexpr quint16 windingFill = 2;

// Records keep a point as y, then x.
QPointF pointAt(const WmfRecord &record, qsizetype index)
{
    // Word `index` is y and word `index + 1` is x, so the words {10, 20} give the point (20, 10).
    return QPointF(record.signedWord(index + 1), record.signedWord(index));
}

} // namespace

void playSaveDc(WmfPlayback &playback, const WmfRecord &)
{
    playback.deviceContext().save();
}

void playRestoreDc(WmfPlayback &playback, const WmfRecord &record)
{
    // The signed word goes to `restore` as it stands. Only a restore that reports success marks
    // every part as changed, since the whole state may then differ.
    if (playback.deviceContext().restore(record.signedWord(0)))
        playback.change(WmfPlayback::AllChanges);
}

void playMappingRecord(WmfPlayback &playback, const WmfRecord &record)
{
    applyWmfMappingRecord(playback.change(WmfPlayback::MappingChange).mapping, record);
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
    // The fill rule is stored without a change flag.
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
    // The point is rounded to whole logical units.
    playback.change(0).position = pointAt(record, 0).toPoint();
}
