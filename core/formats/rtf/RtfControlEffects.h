#pragma once

#include "core/formats/rtf/RtfControlWords.h"
#include "core/formats/rtf/RtfProperties.h"
#include "core/formats/rtf/RtfRowDefinition.h"
#include "core/formats/rtf/RtfTokenizer.h"

class RtfColourTable;
class RtfFontTable;
class RtfPicture;

// What the control words that set properties or fill a table do; each
// function leaves alone what `control` is not about. Numbers from the file
// are clamped to what the property can take.
void applyDocumentControl(RtfControl control, const RtfToken &token, RtfDocumentProperties &document);
void applyCharacterControl(RtfControl control, const RtfToken &token, RtfCharacterProperties &character);
void applyParagraphControl(RtfControl control, const RtfToken &token, RtfParagraphProperties &paragraph);
void applyRowControl(RtfControl control, const RtfToken &token, RtfRowDefinition &row);
void applyFontTableControl(RtfControl control, const RtfToken &token, RtfFontTable &fonts);
void applyColourTableControl(RtfControl control, const RtfToken &token, RtfColourTable &colours);
void applyNumberingControl(RtfControl control, const RtfToken &token, RtfNumbering &numbering);
void applyPictureControl(RtfControl control, const RtfToken &token, RtfPicture &picture);
