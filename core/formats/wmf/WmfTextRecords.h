#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The records that draw text with the font, the text colour and the
// background. False for a record of another kind.
bool playTextRecord(WmfPlayback &playback, const WmfRecord &record);
