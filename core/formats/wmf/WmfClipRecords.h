#pragma once

#include "core/formats/wmf/WmfGdiObjects.h"
#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that change the clip (see WmfRecordTable.cpp).
void playIntersectClipRect(WmfPlayback &playback, const WmfRecord &record);
void playExcludeClipRect(WmfPlayback &playback, const WmfRecord &record);
void playOffsetClipRgn(WmfPlayback &playback, const WmfRecord &record);
void playSelectClipRegion(WmfPlayback &playback, const WmfRecord &record);

// Clips to the region's bounding rectangle; no region takes the clip away.
void clipToRegion(WmfPlayback &playback, const WmfRegion *region);
