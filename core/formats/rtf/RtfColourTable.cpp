/*
 * Builds colour entries from parts clamped to 0–255; \red300 gives 255.
 */
#include "core/formats/rtf/RtfColourTable.h"

#include <algorithm>

void RtfColourTable::setPart(int &part, int value)
{
    part = std::clamp(value, 0, 255);
    hasParts_ = true;
}

void RtfColourTable::endColour()
{
    // Entries past maxColours are dropped, but the parts still reset.
    if (colours_.size() < maxColours)
        colours_.append(hasParts_ ? std::optional(qRgb(red_, green_, blue_)) : std::nullopt);
    red_ = green_ = blue_ = 0;
    hasParts_ = false;
}

std::optional<QColor> RtfColourTable::colour(int index) const
{
    if (index < 0 || index >= colours_.size() || !colours_[index])
        return std::nullopt;
    return QColor(*colours_[index]);
}
