#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The records that copy bitmaps to the picture or fill rectangles by a
// raster operation. False for a record of another kind.
bool playBitmapRecord(WmfPlayback &playback, const WmfRecord &record);
