#pragma once

#include "core/RtfControlWords.h"
#include "core/RtfProperties.h"
#include "core/RtfTokenizer.h"

class RtfColorTable;
class RtfFontTable;
class RtfPicture;

// What the control words that set properties or fill a table do; each
// function leaves alone what `control` is not about. Numbers from the file
// are clamped to what the property can take.
void applyCharacterControl(RtfControl control, const RtfToken &token, RtfCharacterProperties &character);
void applyParagraphControl(RtfControl control, const RtfToken &token, RtfParagraphProperties &paragraph);
void applyFontTableControl(RtfControl control, const RtfToken &token, RtfFontTable &fonts);
void applyColorTableControl(RtfControl control, const RtfToken &token, RtfColorTable &colors);
void applyPictureControl(RtfControl control, const RtfToken &token, RtfPicture &picture);
