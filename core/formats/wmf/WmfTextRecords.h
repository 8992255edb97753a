#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that draw text (see WmfRecordTable.cpp). Each
// checks that its record holds the text it says it has.
void playTextOut(WmfPlayback &playback, const WmfRecord &record);
void playExtTextOut(WmfPlayback &playback, const WmfRecord &record);
