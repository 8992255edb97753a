#pragma once

#include "core/formats/wmf/WmfGdiObjects.h"
#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The records that change the clip. False for a record of another kind.
bool playClipRecord(WmfPlayback &playback, const WmfRecord &record);

// Clips to the region's bounding rectangle; no region takes the clip away.
void clipToRegion(WmfPlayback &playback, const WmfRegion *region);
