#pragma once

#include "core/formats/rtf/RtfProperties.h"

#include <QHash>

class RtfColourTable;
class RtfDocument;
class RtfFontTable;

// The document's character format for each set of group properties met,
// made once: a long document has millions of runs and a few dozen formats.
class RtfCharFormats {
public:
    explicit RtfCharFormats(RtfDocument &document)
        : document_(document)
    {
    }

    int formatOf(const RtfCharacterProperties &character, int defaultFont, const RtfFontTable &fonts,
                 const RtfColourTable &colours);
    // The font or colour table changed: formats are made anew.
    void forget() { formats_.clear(); }

private:
    RtfDocument &document_;
    QHash<RtfCharacterProperties, int> formats_;
    int defaultFont_ = -1; // the one the formats were made with
};
