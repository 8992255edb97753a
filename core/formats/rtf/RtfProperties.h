#pragma once

#include "core/formats/rtf/RtfNumbering.h"

#include <QHashFunctions>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class RtfColourTable;
class RtfFontTable;

// Lengths in RTF are twips (1/1440 inch) and font sizes half points.
// QTextDocument takes font sizes in points, and margins, indents and image
// sizes in pixels: the reader turns twips into pixels at 96 dpi (15 twips a
// pixel), the resolution a document lays itself out at on a common screen.
constexpr int twipsPerPixel = 15;

// The character properties of an RTF group.
struct RtfCharacterProperties {
    enum class Script { Normal, Superscript, Subscript };

    static constexpr int defaultHalfPoints = 24;

    int font = -1; // a font table number; -1 for the document's default font
    int halfPoints = defaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool allCaps = false;
    bool smallCaps = false;
    Script script = Script::Normal;
    int foreground = -1; // colour table indexes; -1 for none
    int background = -1;
    int highlight = -1;

    bool operator==(const RtfCharacterProperties &) const = default;
};

inline size_t qHash(const RtfCharacterProperties &p, size_t seed = 0)
{
    return qHashMulti(seed, p.font, p.halfPoints, p.bold, p.italic, p.underline, p.strike, p.hidden, p.allCaps,
                      p.smallCaps, int(p.script), p.foreground, p.background, p.highlight);
}

// The paragraph properties of an RTF group, in twips.
struct RtfParagraphProperties {
    enum class Alignment { Left, Right, Center, Justify };

    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int tableDepth = 0; // 1 in a table, 2 in a table inside it...
    RtfNumbering numbering;
};

// What the document's header sets for all its text.
struct RtfDocumentProperties {
    static constexpr int defaultCodePage = 1252;

    int codePage = defaultCodePage; // of text in a font that names none
    int defaultFont = -1;           // a font table number
};

// A file's numbers may be anything: these keep them to what a page can
// show (22 inches, and the largest font size word processors offer).
int clampedTwips(int twips);
int clampedHalfPoints(int halfPoints);

QTextCharFormat toCharFormat(const RtfCharacterProperties &properties, int defaultFont, const RtfFontTable &fonts,
                             const RtfColourTable &colours);
QTextBlockFormat toBlockFormat(const RtfParagraphProperties &properties);
