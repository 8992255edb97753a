#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The records that change the device context's state: saving and
// restoring it, the mapping, colours and modes, the current position.
// False for a record of another kind.
bool playStateRecord(WmfPlayback &playback, const WmfRecord &record);
