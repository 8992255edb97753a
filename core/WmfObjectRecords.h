#pragma once

#include "core/WmfPlayback.h"
#include "core/WmfRecord.h"

// The records that create, select and delete objects. False for a record
// of another kind.
bool playObjectRecord(WmfPlayback &playback, const WmfRecord &record);
