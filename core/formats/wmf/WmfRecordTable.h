#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// Plays a record by its function. Records of functions the renderer does
// not know are skipped, and so are records too short for the parameters
// their player reads.
void playWmfRecord(WmfPlayback &playback, const WmfRecord &record);
