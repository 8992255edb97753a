#pragma once

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecord.h"

// The players of the records that draw lines and shapes with the pen and
// the brush (see WmfRecordTable.cpp).
void playLineTo(WmfPlayback &playback, const WmfRecord &record);
void playPolyline(WmfPlayback &playback, const WmfRecord &record);
void playPolygon(WmfPlayback &playback, const WmfRecord &record);
void playPolyPolygon(WmfPlayback &playback, const WmfRecord &record);
void playRectangle(WmfPlayback &playback, const WmfRecord &record);
void playRoundRect(WmfPlayback &playback, const WmfRecord &record);
void playEllipse(WmfPlayback &playback, const WmfRecord &record);
void playArc(WmfPlayback &playback, const WmfRecord &record);
void playPie(WmfPlayback &playback, const WmfRecord &record);
void playChord(WmfPlayback &playback, const WmfRecord &record);
void playSetPixel(WmfPlayback &playback, const WmfRecord &record);
