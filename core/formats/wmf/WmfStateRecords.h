#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that change the device context's state (see
// WmfRecordTable.cpp): saving and restoring it, the mapping, colours and
// modes, the current position.
void playSaveDc(WmfPlayback &playback, const WmfRecord &record);
void playRestoreDc(WmfPlayback &playback, const WmfRecord &record);

// The mapping mode, the window and the viewport.
void playMappingRecord(WmfPlayback &playback, const WmfRecord &record);

void playSetBkColor(WmfPlayback &playback, const WmfRecord &record);
void playSetBkMode(WmfPlayback &playback, const WmfRecord &record);
void playSetPolyFillMode(WmfPlayback &playback, const WmfRecord &record);
void playSetTextAlign(WmfPlayback &playback, const WmfRecord &record);
void playSetTextColor(WmfPlayback &playback, const WmfRecord &record);
void playMoveTo(WmfPlayback &playback, const WmfRecord &record);
