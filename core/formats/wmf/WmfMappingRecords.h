#pragma once

#include "core/formats/wmf/WmfMapping.h"
#include "core/formats/wmf/WmfRecord.h"

// Applies `record` to `mapping` when it is one of the records that set the
// mapping mode, the window or the viewport, and says whether it was; one
// too short for its values changes nothing.
bool applyWmfMappingRecord(WmfMapping &mapping, const WmfRecord &record);
