#pragma once

#include <vector>

// How a cell joins its neighbours: the first of merged cells, or one that
// continues the cell before it (\clmrg) or above it (\clvmrg).
enum class RtfCellMerge { None, First, Continued };

struct RtfCellDefinition {
    int right = 0; // \cellx: the cell's right edge, in twips from the margin
    RtfCellMerge across = RtfCellMerge::None;
    RtfCellMerge down = RtfCellMerge::None;
};

// The table row that \trowd starts and \row ends, as its control words
// define it.
struct RtfRowDefinition {
    bool open = false;
    int left = 0;                         // \trleft: the row's left edge, in twips
    std::vector<RtfCellDefinition> cells; // up to the most columns a table takes
    RtfCellDefinition next;               // the merges the next \cellx closes
};
