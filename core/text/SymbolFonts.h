#pragma once

#include <QStringView>

// Fonts whose bytes are pictures rather than letters of a code page: what
// each byte shows, as a Unicode character.
enum class SymbolSet { None, Symbol, Wingdings };

// The set a font's bytes are in, by its face name (Symbol, Wingdings) or,
// for another face, by the symbol character set (2).
SymbolSet symbolSetOf(QStringView family, int charset);

// The character `byte` shows in `set`; 0 where the set has none with a
// Unicode equivalent. Word processors also write these bytes as \u of the
// private-use characters U+F020 to U+F0FF, which symbolCharacterOfPrivateUse
// reads.
char32_t symbolCharacter(SymbolSet set, uchar byte);
char32_t symbolCharacterOfPrivateUse(SymbolSet set, char32_t c);
