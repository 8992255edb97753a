/*
 * Adds one document character format for each distinct set of character properties, then reuses
 * its number.
 */
#include "core/formats/rtf/RtfCharFormats.h"

#include "core/formats/rtf/RtfDocument.h"

int RtfCharFormats::formatOf(const RtfCharacterProperties &character, int defaultFont, const RtfFontTable &fonts,
                             const RtfColourTable &colours)
{
    // Formats bake in the default font, so a new default font empties the cache.
    if (defaultFont != defaultFont_) {
        formats_.clear();
        defaultFont_ = defaultFont;
    }
    const auto known = formats_.constFind(character);
    if (known != formats_.cend())
        return *known;
    const int format = document_.addCharFormat(toCharFormat(character, defaultFont, fonts, colours));
    formats_.insert(character, format);
    return format;
}
