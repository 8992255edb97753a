#pragma once

// The table row that \trowd starts and \row ends, as its control words
// define it.
struct RtfRowDefinition {
    bool open = false;
    int cells = 0; // \cellx since \trowd, up to the most columns a table takes
};
