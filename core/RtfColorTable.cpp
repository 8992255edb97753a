/*
 * Builds the colour table entry by entry: the part setters collect one colour, and endColor stores
 * it (or an empty entry) and starts the next afresh.
 */
#include "core/RtfColorTable.h"

#include <algorithm>

void RtfColorTable::setPart(int &part, int value)
{
    part = std::clamp(value, 0, 255);
    hasParts_ = true;
}

void RtfColorTable::endColor()
{
    // Past maxColors a ';' still resets the parts, so extra entries are dropped without shifting
    // kept indexes.
    if (colors_.size() < maxColors)
        colors_.append(hasParts_ ? std::optional(qRgb(red_, green_, blue_)) : std::nullopt);
    red_ = green_ = blue_ = 0;
    hasParts_ = false;
}

std::optional<QColor> RtfColorTable::color(int index) const
{
    if (index < 0 || index >= colors_.size() || !colors_[index])
        return std::nullopt;
    return QColor(*colors_[index]);
}
