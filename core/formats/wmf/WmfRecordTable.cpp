/*
 * Dispatches each record to its player by looking its function up in a table sorted by function
 * number. Each entry also holds the count of parameter words its player reads without checking. A
 * record whose function is not in the table, or which holds fewer words than its entry asks, is
 * dropped silently. The table's order is checked at compile time, so a new entry must go in its
 * sorted place.
 */
#include "core/formats/wmf/WmfRecordTable.h"

#include "core/formats/wmf/WmfBitmapRecords.h"
#include "core/formats/wmf/WmfClipRecords.h"
#include "core/formats/wmf/WmfFunction.h"
#include "core/formats/wmf/WmfObjectRecords.h"
#include "core/formats/wmf/WmfShapeRecords.h"
#include "core/formats/wmf/WmfStateRecords.h"
#include "core/formats/wmf/WmfTextRecords.h"

#include <algorithm>

namespace {

using Player = void (*)(WmfPlayback &, const WmfRecord &);

// A player reads the first `words` parameter words of its record without
// looking, so a shorter record is left out. Create records take their slot
// however short they are, and records of varying length and those of the
// mapping check themselves.
struct Entry {
    // The record's function, the key the table is sorted and searched on.
    quint16 function;
    // How many words the player may read without calling hasWords(); 0 for players that check
    // their record's length themselves.
    quint8 words;
    Player play;
};

using namespace WmfFunction;

// Sorted by function, for the binary search.
constexpr Entry players[] = {
    {saveDc, 0, playSaveDc},
    {createPalette, 0, playCreatePalette},
    {setBkMode, 1, playSetBkMode},
    {setMapMode, 0, playMappingRecord},
    {setPolyFillMode, 1, playSetPolyFillMode},
    {restoreDc, 1, playRestoreDc},
    {selectClipRegion, 1, playSelectClipRegion},
    {selectObject, 1, playSelectObject},
    {setTextAlign, 1, playSetTextAlign},
    {dibCreatePatternBrush, 0, playDibCreatePatternBrush},
    {deleteObject, 1, playDeleteObject},
    {createPatternBrush, 0, playCreatePatternBrush},
    {setBkColor, 2, playSetBkColor},
    {setTextColor, 2, playSetTextColor},
    {setWindowOrg, 0, playMappingRecord},
    {setWindowExt, 0, playMappingRecord},
    {setViewportOrg, 0, playMappingRecord},
    {setViewportExt, 0, playMappingRecord},
    {offsetWindowOrg, 0, playMappingRecord},
    {offsetViewportOrg, 0, playMappingRecord},
    {lineTo, 2, playLineTo},
    {moveTo, 2, playMoveTo},
    {offsetClipRgn, 2, playOffsetClipRgn},
    {createPenIndirect, 0, playCreatePenIndirect},
    {createFontIndirect, 0, playCreateFontIndirect},
    {createBrushIndirect, 0, playCreateBrushIndirect},
    {polygon, 1, playPolygon},
    {polyline, 1, playPolyline},
    {scaleWindowExt, 0, playMappingRecord},
    {scaleViewportExt, 0, playMappingRecord},
    {excludeClipRect, 4, playExcludeClipRect},
    {intersectClipRect, 4, playIntersectClipRect},
    {ellipse, 4, playEllipse},
    {rectangle, 4, playRectangle},
    {setPixel, 4, playSetPixel},
    {textOut, 0, playTextOut},
    {polyPolygon, 1, playPolyPolygon},
    {roundRect, 6, playRoundRect},
    {patBlt, 6, playPatBlt},
    {createRegion, 0, playCreateRegion},
    {arc, 8, playArc},
    {pie, 8, playPie},
    {chord, 8, playChord},
    {dibBitBlt, 8, playDibBitBlt},
    {extTextOut, 0, playExtTextOut},
    {dibStretchBlt, 10, playDibStretchBlt},
    {stretchDib, 11, playStretchDib},
};

// Each function must be strictly greater than the one before. Out of order, lower_bound could miss
// entries; a duplicate function would leave the second player unreachable.
static_assert(std::ranges::adjacent_find(players, std::ranges::greater_equal{}, &Entry::function)
                  == std::ranges::end(players),
              "players out of order or a function twice");

} // namespace

void playWmfRecord(WmfPlayback &playback, const WmfRecord &record)
{
    // lower_bound finds the first entry whose function is not below the record's; the equality
    // test then rejects a function that falls between two entries or past the last.
    const auto found = std::ranges::lower_bound(players, record.function(), {}, &Entry::function);
    // For example, an ellipse record holding only 3 words fails hasWords(4) and draws nothing; it
    // is not passed to its player.
    if (found != std::ranges::end(players) && found->function == record.function() && record.hasWords(found->words))
        found->play(playback, record);
}
