/*
 * Declares one player for each record that creates, selects or deletes an object. Create records
 * add their object to the playback's object table, while select and delete records name a slot in
 * their first word.
 */
#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that create, select and delete objects (see
// WmfRecordTable.cpp).
void playCreatePenIndirect(WmfPlayback &playback, const WmfRecord &record);
void playCreateBrushIndirect(WmfPlayback &playback, const WmfRecord &record);
void playCreateFontIndirect(WmfPlayback &playback, const WmfRecord &record);
void playDibCreatePatternBrush(WmfPlayback &playback, const WmfRecord &record);
void playCreatePatternBrush(WmfPlayback &playback, const WmfRecord &record);
void playCreatePalette(WmfPlayback &playback, const WmfRecord &record);
void playCreateRegion(WmfPlayback &playback, const WmfRecord &record);
// A slot that is empty or out of range selects nothing.
void playSelectObject(WmfPlayback &playback, const WmfRecord &record);
void playDeleteObject(WmfPlayback &playback, const WmfRecord &record);
