#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The records that draw lines and shapes with the pen and the brush. False
// for a record of another kind.
bool playShapeRecord(WmfPlayback &playback, const WmfRecord &record);
