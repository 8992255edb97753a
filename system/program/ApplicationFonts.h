#pragma once

#include <QString>

// The faces the windows and the documents they show ask for by name made
// to resolve to fonts of their metrics, so that every text keeps the room
// it was given.
namespace ApplicationFonts {

// Where Debian's fonts-wine puts its metric-compatible fonts, outside the
// folders fontconfig reads.
inline const QString wineFontFolder = QStringLiteral("/usr/share/wine/fonts");

// Adds Tahoma and Symbol from `folder` to the application's fonts, and
// takes "MS Sans Serif" (and "Tahoma" when the folder lacks it) to the font
// fontconfig's metric aliases give for Arial, the nearest in widths,
// rather than to fontconfig's much wider default. Needs the application
// object.
void load(const QString &folder = wineFontFolder);

} // namespace ApplicationFonts
