#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that copy bitmaps to the picture or fill
// rectangles by a raster operation (see WmfRecordTable.cpp).
void playPatBlt(WmfPlayback &playback, const WmfRecord &record);
void playStretchDib(WmfPlayback &playback, const WmfRecord &record);
void playDibStretchBlt(WmfPlayback &playback, const WmfRecord &record);
void playDibBitBlt(WmfPlayback &playback, const WmfRecord &record);

// Where the destination (height, width, y, x) of a record of the family
// starts among its words.
qsizetype blitDestinationWord(const WmfRecord &record);
