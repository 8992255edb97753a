/*
 * Turns a group's RTF character and paragraph properties into Qt formats, and keeps a file's twips
 * and half points within fixed bounds. toCharFormat finds the font by number, using the document's
 * default when the group names none, and finds colours by colour table index. toBlockFormat turns
 * nonzero lengths from twips into pixels. Apart from the point size, which is always set,
 * properties are set only when they are not their RTF defaults.
 */
#include "core/formats/rtf/RtfProperties.h"

#include "core/formats/rtf/RtfColourTable.h"
#include "core/formats/rtf/RtfFontTable.h"

#include <algorithm>

namespace {

// 22 inches of 1440 twips: 31680.
constexpr int maxTwips = 22 * 1440;
// Twice 1638 points: 3276 half points.
constexpr int maxHalfPoints = 2 * 1638;

qreal pixels(int twips)
{
    // 1440 twips, an inch, are 96 pixels.
    return qreal(twips) / twipsPerPixel;
}

Qt::Alignment qtAlignment(RtfParagraphProperties::Alignment alignment)
{
    switch (alignment) {
    case RtfParagraphProperties::Alignment::Right:
        return Qt::AlignRight;
    case RtfParagraphProperties::Alignment::Center:
        return Qt::AlignHCenter;
    case RtfParagraphProperties::Alignment::Justify:
        return Qt::AlignJustify;
    case RtfParagraphProperties::Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

int clampedTwips(int twips)
{
    return std::clamp(twips, -maxTwips, maxTwips);
}

int clampedHalfPoints(int halfPoints)
{
    // Zero or negative sizes become one half point.
    return std::clamp(halfPoints, 1, maxHalfPoints);
}

// Only what differs from a plain character is set, which keeps the formats
// small and equal formats equal.
QTextCharFormat toCharFormat(const RtfCharacterProperties &properties, int defaultFont, const RtfFontTable &fonts,
                             const RtfColourTable &colours)
{
    QTextCharFormat format;
    // With font -1 and no default font in the table, no family is set.
    const RtfFontTable::Font *font = fonts.font(properties.font >= 0 ? properties.font : defaultFont);
    if (font && !font->family.isEmpty())
        format.setFontFamilies(QStringList{font->family});
    // Qt draws a sub- or superscript at two thirds of its size in whole
    // points, which is no size at all below 1.5 pt.
    constexpr double smallestScriptPoints = 1.5;
    const double points = properties.halfPoints / 2.0;
    const bool script = properties.script != RtfCharacterProperties::Script::Normal;
    // A 1 pt superscript (\fs2) is drawn at 1.5 pt.
    format.setFontPointSize(script ? std::max(points, smallestScriptPoints) : points);
    if (properties.bold)
        format.setFontWeight(QFont::Bold);
    if (properties.italic)
        format.setFontItalic(true);
    if (properties.underline)
        format.setFontUnderline(true);
    if (properties.strike)
        format.setFontStrikeOut(true);
    // All caps wins over small caps.
    if (properties.allCaps)
        format.setFontCapitalization(QFont::AllUppercase);
    else if (properties.smallCaps)
        format.setFontCapitalization(QFont::SmallCaps);
    if (properties.script == RtfCharacterProperties::Script::Superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (properties.script == RtfCharacterProperties::Script::Subscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const auto colour = colours.colour(properties.foreground))
        format.setForeground(*colour);
    // Word processors show a highlight over the shading of \cb.
    if (const auto colour = colours.colour(properties.highlight > 0 ? properties.highlight : properties.background))
        format.setBackground(*colour);
    return format;
}

QTextBlockFormat toBlockFormat(const RtfParagraphProperties &properties)
{
    QTextBlockFormat format;
    if (properties.alignment != RtfParagraphProperties::Alignment::Left)
        format.setAlignment(qtAlignment(properties.alignment));
    if (properties.leftIndent != 0)
        format.setLeftMargin(pixels(properties.leftIndent));
    if (properties.rightIndent != 0)
        format.setRightMargin(pixels(properties.rightIndent));
    if (properties.firstLineIndent != 0)
        format.setTextIndent(pixels(properties.firstLineIndent));
    if (properties.spaceBefore != 0)
        format.setTopMargin(pixels(properties.spaceBefore));
    if (properties.spaceAfter != 0)
        format.setBottomMargin(pixels(properties.spaceAfter));
    return format;
}
