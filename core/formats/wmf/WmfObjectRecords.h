#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The records that create, select and delete objects. False for a record
// of another kind.
bool playObjectRecord(WmfPlayback &playback, const WmfRecord &record);
