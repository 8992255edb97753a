#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that change the device context's state (see
// WmfRecordTable.cpp): saving and restoring it, the mapping, colours and
// modes, the current position.
void playSaveDc(WmfPlayback &playback, const WmfRecord &record);
void playRestoreDc(WmfPlayback &playback, const WmfRecord &record);

void playSetMapMode(WmfPlayback &playback, const WmfRecord &record);
void playSetWindowOrg(WmfPlayback &playback, const WmfRecord &record);
void playSetWindowExt(WmfPlayback &playback, const WmfRecord &record);
void playSetViewportOrg(WmfPlayback &playback, const WmfRecord &record);
void playSetViewportExt(WmfPlayback &playback, const WmfRecord &record);
void playOffsetWindowOrg(WmfPlayback &playback, const WmfRecord &record);
void playOffsetViewportOrg(WmfPlayback &playback, const WmfRecord &record);
void playScaleWindowExt(WmfPlayback &playback, const WmfRecord &record);
void playScaleViewportExt(WmfPlayback &playback, const WmfRecord &record);

void playSetBkColor(WmfPlayback &playback, const WmfRecord &record);
void playSetBkMode(WmfPlayback &playback, const WmfRecord &record);
void playSetPolyFillMode(WmfPlayback &playback, const WmfRecord &record);
void playSetTextAlign(WmfPlayback &playback, const WmfRecord &record);
void playSetTextColor(WmfPlayback &playback, const WmfRecord &record);
void playMoveTo(WmfPlayback &playback, const WmfRecord &record);
