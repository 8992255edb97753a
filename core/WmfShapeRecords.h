#pragma once

#include "core/WmfPlayback.h"
#include "core/WmfRecord.h"

// The records that draw lines and shapes with the pen and the brush. False
// for a record of another kind.
bool playShapeRecord(WmfPlayback &playback, const WmfRecord &record);
