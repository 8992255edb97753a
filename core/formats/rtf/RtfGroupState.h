#pragma once

#include "core/formats/rtf/RtfDocumentAreas.h"
#include "core/formats/rtf/RtfProperties.h"

// What the text of an RTF group goes into.
enum class RtfDestination { Body, FontTable, ColourTable, Picture, Numbering, NumberingText, Skipped };

// What an RTF group sets, which its inner groups start with.
struct RtfGroupState {
    RtfDestination destination = RtfDestination::Body;
    RtfCharacterProperties character;
    RtfParagraphProperties paragraph;
    int unicodeSkip = 1;  // \ucN: fallback characters after each \u
    bool starred = false; // after \*, until the next word
    RtfArea area = RtfArea::Body;
    bool inShape = false;
    bool inNestedRowDefinition = false; // in \nesttableprops
    bool inListText = false;            // in \pntext or \listtext
    bool numberTextAfter = false;       // in \pntxta rather than \pntxtb
};
