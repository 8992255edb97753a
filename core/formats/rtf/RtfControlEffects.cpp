/*
 * Maps the control words that carry settings onto the property structs and tables the RTF reader
 * keeps. Each apply function switches on the control and writes one field or calls one table
 * setter. A control that a function does not handle leaves its target unchanged. Parameters come
 * from parameterOr with a fallback chosen per control, and most are clamped before they are
 * stored.
 */
#include "core/formats/rtf/RtfControlEffects.h"

#include "core/formats/rtf/RtfColourTable.h"
#include "core/formats/rtf/RtfFontTable.h"
#include "core/formats/rtf/RtfPicture.h"
#include "core/formats/rtf/RtfTableBuilder.h"

#include <algorithm>

namespace {

// The largest list start word processors offer.
constexpr int maxNumberStart = 32767;

// Deeper than any word processor nests tables; the table builder takes
// fewer levels still.
constexpr int maxTableDepth = 1000;

// A control word's on/off parameter: \b and \b1 turn on, \b0 off.
bool isOn(const RtfToken &token)
{
    // Any nonzero parameter also turns the property on, so \b5 is the same as \b.
    return !token.hasParameter || token.parameter != 0;
}

} // namespace

void applyDocumentControl(RtfControl control, const RtfToken &token, RtfDocumentProperties &document)
{
    switch (control) {
    case RtfControl::Ansi:
        // \ansi resets to the default code page instead of naming one.
        document.codePage = RtfDocumentProperties::defaultCodePage;
        break;
    case RtfControl::Mac:
        document.codePage = 10000;
        break;
    case RtfControl::Pc:
        document.codePage = 437;
        break;
    case RtfControl::Pca:
        document.codePage = 850;
        break;
    case RtfControl::AnsiCodePage:
        // \ansicpg without a number falls back to the default code page.
        document.codePage = token.parameterOr(RtfDocumentProperties::defaultCodePage);
        break;
    case RtfControl::DefaultFont:
        // \deff without a number stores -1.
        document.defaultFont = token.parameterOr(-1);
        break;
    default:
        break;
    }
}

void applyCharacterControl(RtfControl control, const RtfToken &token, RtfCharacterProperties &character)
{
    using Script = RtfCharacterProperties::Script;
    switch (control) {
    case RtfControl::Plain:
        // \plain resets all character properties at once.
        character = RtfCharacterProperties();
        break;
    case RtfControl::Bold:
        character.bold = isOn(token);
        break;
    case RtfControl::Italic:
        character.italic = isOn(token);
        break;
    case RtfControl::Underline:
        // Every underline style in the word table maps to this control, so dotted, wavy or double
        // underlines all come out as one plain underline.
        character.underline = isOn(token);
        break;
    case RtfControl::UnderlineNone:
        character.underline = false;
        break;
    case RtfControl::Strike:
        character.strike = isOn(token);
        break;
    case RtfControl::Hidden:
        character.hidden = isOn(token);
        break;
    case RtfControl::AllCaps:
        character.allCaps = isOn(token);
        break;
    case RtfControl::SmallCaps:
        character.smallCaps = isOn(token);
        break;
    case RtfControl::FontSize:
        // A bare \fs takes the default size, and any value goes through clampedHalfPoints.
        character.halfPoints = clampedHalfPoints(token.parameterOr(RtfCharacterProperties::defaultHalfPoints));
        break;
    case RtfControl::Font:
        // A missing or negative font number becomes -1.
        character.font = std::max(token.parameterOr(-1), -1);
        break;
    case RtfControl::Foreground:
        // Colour indexes are stored unclamped; RtfColourTable::colour gives nothing for those it
        // lacks.
        character.foreground = token.parameterOr(0);
        break;
    case RtfControl::Background:
        character.background = token.parameterOr(0);
        break;
    case RtfControl::Highlight:
        character.highlight = token.parameterOr(0);
        break;
    case RtfControl::Superscript:
        character.script = Script::Superscript;
        break;
    case RtfControl::Subscript:
        character.script = Script::Subscript;
        break;
    case RtfControl::NoSuperSub:
        character.script = Script::Normal;
        break;
    default:
        break;
    }
}

void applyParagraphControl(RtfControl control, const RtfToken &token, RtfParagraphProperties &paragraph)
{
    using Alignment = RtfParagraphProperties::Alignment;
    // Worked out once before the switch, because the indent and spacing cases share it; a control
    // without a number gets 0.
    const int twips = clampedTwips(token.parameterOr(0));
    switch (control) {
    case RtfControl::ParagraphDefaults:
        paragraph = RtfParagraphProperties();
        break;
    case RtfControl::AlignLeft:
        paragraph.alignment = Alignment::Left;
        break;
    case RtfControl::AlignRight:
        paragraph.alignment = Alignment::Right;
        break;
    case RtfControl::AlignCenter:
        paragraph.alignment = Alignment::Center;
        break;
    case RtfControl::AlignJustify:
        paragraph.alignment = Alignment::Justify;
        break;
    case RtfControl::LeftIndent:
        paragraph.leftIndent = twips;
        break;
    case RtfControl::RightIndent:
        paragraph.rightIndent = twips;
        break;
    case RtfControl::FirstLineIndent:
        paragraph.firstLineIndent = twips;
        break;
    case RtfControl::SpaceBefore:
        // Spacing is floored at 0, while indents may be negative.
        paragraph.spaceBefore = std::max(twips, 0);
        break;
    case RtfControl::SpaceAfter:
        paragraph.spaceAfter = std::max(twips, 0);
        break;
    case RtfControl::InTable:
        // \intbl ensures a depth of at least 1 without lowering a deeper \itap.
        paragraph.tableDepth = std::max(paragraph.tableDepth, 1);
        break;
    case RtfControl::TableDepth:
        // A bare \itap means depth 1, and values clamp to 0..maxTableDepth.
        paragraph.tableDepth = std::clamp(token.parameterOr(1), 0, maxTableDepth);
        break;
    default:
        break;
    }
}

void applyRowControl(RtfControl control, const RtfToken &token, RtfRowDefinition &row)
{
    switch (control) {
    case RtfControl::RowDefaults:
        // \trowd starts a fresh row definition and marks it open.
        row = RtfRowDefinition();
        row.open = true;
        break;
    case RtfControl::RowLeft:
        row.left = clampedTwips(token.parameterOr(0));
        break;
    case RtfControl::CellBoundary:
        // \cellx ends the pending cell. The cell takes this right edge and is kept while the row
        // has room under maxColumns. The next cell then starts blank, so merge flags given before
        // one \cellx apply only to that cell.
        row.next.right = clampedTwips(token.parameterOr(0));
        if (int(row.cells.size()) < RtfTableBuilder::maxColumns)
            row.cells.push_back(row.next);
        row.next = RtfCellDefinition();
        break;
    case RtfControl::MergeFirst:
        // Merge words describe the pending cell, the one the next \cellx ends.
        row.next.across = RtfCellMerge::First;
        break;
    case RtfControl::MergeContinued:
        row.next.across = RtfCellMerge::Continued;
        break;
    case RtfControl::MergeFirstVertically:
        row.next.down = RtfCellMerge::First;
        break;
    case RtfControl::MergeContinuedVertically:
        row.next.down = RtfCellMerge::Continued;
        break;
    default:
        break;
    }
}

void applyFontTableControl(RtfControl control, const RtfToken &token, RtfFontTable &fonts)
{
    switch (control) {
    case RtfControl::Font:
        // Inside the font table, \f begins a new entry instead of choosing a font.
        fonts.beginFont(token.parameterOr(0));
        break;
    case RtfControl::FontCharset:
        fonts.setCharset(token.parameterOr(0));
        break;
    case RtfControl::FontCodePage:
        fonts.setCodePage(token.parameterOr(0));
        break;
    default:
        break;
    }
}

void applyColourTableControl(RtfControl control, const RtfToken &token, RtfColourTable &colours)
{
    switch (control) {
    case RtfControl::Red:
        // RtfColourTable clamps each part, and a bare \red gives 0.
        colours.setRed(token.parameterOr(0));
        break;
    case RtfControl::Green:
        colours.setGreen(token.parameterOr(0));
        break;
    case RtfControl::Blue:
        colours.setBlue(token.parameterOr(0));
        break;
    default:
        break;
    }
}

void applyNumberingControl(RtfControl control, const RtfToken &token, RtfNumbering &numbering)
{
    using Style = RtfNumbering::Style;
    switch (control) {
    case RtfControl::NumberedLevel:
        // \pnlvlbody arrives here as a numbered level too.
        numbering.level = RtfNumbering::Level::Numbered;
        break;
    case RtfControl::BulletLevel:
        numbering.level = RtfNumbering::Level::Bullet;
        break;
    case RtfControl::NumberDecimal:
        numbering.style = Style::Decimal;
        break;
    case RtfControl::NumberLowerLetter:
        numbering.style = Style::LowerLetter;
        break;
    case RtfControl::NumberUpperLetter:
        numbering.style = Style::UpperLetter;
        break;
    case RtfControl::NumberLowerRoman:
        numbering.style = Style::LowerRoman;
        break;
    case RtfControl::NumberUpperRoman:
        numbering.style = Style::UpperRoman;
        break;
    case RtfControl::NumberStart:
        // A bare \pnstart starts at 1, and values clamp to 0..maxNumberStart.
        numbering.start = std::clamp(token.parameterOr(1), 0, maxNumberStart);
        break;
    default:
        break;
    }
}

void applyPictureControl(RtfControl control, const RtfToken &token, RtfPicture &picture)
{
    switch (control) {
    case RtfControl::PngBlip:
        picture.setKind(RtfPicture::Kind::Png);
        break;
    case RtfControl::JpegBlip:
        picture.setKind(RtfPicture::Kind::Jpeg);
        break;
    case RtfControl::PictureWidthGoal:
        picture.setWidthGoal(token.parameterOr(0));
        break;
    case RtfControl::PictureHeightGoal:
        picture.setHeightGoal(token.parameterOr(0));
        break;
    case RtfControl::PictureScaleX:
        // A bare scale word means 100 percent.
        picture.setScaleX(token.parameterOr(100));
        break;
    case RtfControl::PictureScaleY:
        picture.setScaleY(token.parameterOr(100));
        break;
    default:
        break;
    }
}
