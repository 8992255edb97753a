/*
 * Decides what a group that starts with a destination control word holds, and keeps the state
 * those groups share. It records which header and footer kinds have been seen, how many notes have
 * begun, whether the current shape's text was read, and the \pn numbering being read. enter() and
 * enterArea() set the group's destination and area; when a header, footer or note begins, they
 * switch the shared document areas and return true. leave() switches back to the outer group's
 * area when a group closes, and hands a finished numbering to the outer paragraph.
 */
#include "core/formats/rtf/RtfDestinations.h"

namespace {

// The text before a number and the text after it are each cut to this many characters.
constexpr int maxNumberTextLength = 32;

} // namespace

bool RtfDestinations::starts(RtfControl control)
{
    switch (control) {
    case RtfControl::FontTable:
    case RtfControl::ColourTable:
    case RtfControl::Picture:
    case RtfControl::SkippedDestination:
    case RtfControl::KnownDestination:
    case RtfControl::Header:
    case RtfControl::HeaderLeft:
    case RtfControl::HeaderRight:
    case RtfControl::HeaderFirst:
    case RtfControl::Footer:
    case RtfControl::FooterLeft:
    case RtfControl::FooterRight:
    case RtfControl::FooterFirst:
    case RtfControl::Footnote:
    case RtfControl::Shape:
    case RtfControl::ShapeText:
    case RtfControl::ShapeResult:
    case RtfControl::Numbering:
    case RtfControl::NumberingTextBefore:
    case RtfControl::NumberingTextAfter:
    case RtfControl::ListText:
    case RtfControl::NestedRowDefinition:
        return true;
    default:
        return false;
    }
}

bool RtfDestinations::enter(RtfControl control, RtfGroupState &group)
{
    switch (control) {
    case RtfControl::FontTable:
        group.destination = RtfDestination::FontTable;
        break;
    case RtfControl::ColourTable:
        group.destination = RtfDestination::ColourTable;
        break;
    case RtfControl::SkippedDestination:
        group.destination = RtfDestination::Skipped;
        break;
    case RtfControl::Shape:
        // A shape inside a shape keeps the outer one's flag, so the nested shape cannot bring back
        // a result that is already skipped.
        if (!group.inShape)
            shapeTextRead_ = false;
        group.inShape = true;
        break;
    case RtfControl::ShapeText:
        // A \shprslt later in the same shape is then skipped, and its content is not shown twice.
        shapeTextRead_ = true;
        break;
    case RtfControl::ShapeResult:
        // The picture or text a reader without shapes shows instead.
        if (shapeTextRead_)
            group.destination = RtfDestination::Skipped;
        break;
    case RtfControl::Numbering:
        // \pn is read only in the body's visible text; anywhere else its whole group is skipped.
        // Each \pn starts a fresh numbering at the numbered level, and later control words change
        // it.
        if (group.destination == RtfDestination::Body && !group.character.hidden) {
            group.destination = RtfDestination::Numbering;
            numbering_.emplace();
            numbering_->level = RtfNumbering::Level::Numbered;
        } else {
            group.destination = RtfDestination::Skipped;
        }
        break;
    case RtfControl::NumberingTextBefore:
    case RtfControl::NumberingTextAfter:
        // \pntxtb and \pntxta count only directly inside a \pn group; numberTextAfter tells
        // appendToNumbering which side the text goes to.
        if (group.destination == RtfDestination::Numbering) {
            group.destination = RtfDestination::NumberingText;
            group.numberTextAfter = control == RtfControl::NumberingTextAfter;
        } else {
            group.destination = RtfDestination::Skipped;
        }
        break;
    case RtfControl::ListText:
        // Flags only: the destination stays, so the content is read as it would be in the outer
        // group.
        group.inListText = true;
        break;
    case RtfControl::NestedRowDefinition:
        group.inNestedRowDefinition = true;
        break;
    case RtfControl::KnownDestination:
        break;
    default:
        // What is left are the header, footer and footnote kinds.
        return enterArea(control, group);
    }
    return false;
}

// A kind's index is its distance from Header and selects one of the bitset's eight bits, and
// Footer splits headers from footers, so these controls must stay in this order.
static_assert(int(RtfControl::FooterFirst) - int(RtfControl::Header) == 7, "eight kinds, headers first");

// Headers, footers and notes are read from the body only, each kind of
// header and footer once.
bool RtfDestinations::enterArea(RtfControl control, RtfGroupState &group)
{
    // An area nested in another area, a group inside another destination, or hidden text skips the
    // whole group.
    if (group.destination != RtfDestination::Body || group.area != RtfArea::Body || group.character.hidden) {
        group.destination = RtfDestination::Skipped;
        return false;
    }
    RtfArea area = RtfArea::Footnotes;
    if (control != RtfControl::Footnote) {
        // For example, HeaderRight is kind 2 and FooterLeft is kind 5.
        const int kind = int(control) - int(RtfControl::Header);
        area = control < RtfControl::Footer ? RtfArea::Header : RtfArea::Footer;
        if (headersAndFootersShown_[kind]) {
            group.destination = RtfDestination::Skipped;
            return false;
        }
        headersAndFootersShown_.set(kind);
    } else {
        // Counted as each note begins, so inside the note noteNumber() gives the note's own
        // number.
        ++notes_;
    }
    group.area = area;
    // The area starts without the body paragraph's properties.
    group.paragraph = RtfParagraphProperties();
    areas_.enter(area);
    return true;
}

bool RtfDestinations::enterEndnote(RtfGroupState &group)
{
    // Only a group directly in a footnote moves; notes_ is unchanged, so the number sequence goes
    // on.
    if (group.area != RtfArea::Footnotes)
        return false;
    group.area = RtfArea::Endnotes;
    areas_.enter(RtfArea::Endnotes);
    return true;
}

void RtfDestinations::leave(const RtfGroupState &inner, RtfGroupState &outer)
{
    // The closed group was in another area, so content goes to the outer group's area again.
    if (inner.area != outer.area)
        areas_.enter(outer.area);
    // Only when the \pn group itself closes; a \pntxtb group inside it has the NumberingText
    // destination and hands nothing over.
    if (inner.destination == RtfDestination::Numbering && outer.destination != RtfDestination::Numbering) {
        outer.paragraph.numbering = *numbering_;
        numbering_.reset();
    }
}

// Footnotes and endnotes are numbered in one sequence: a number in the body
// is that of the note that comes next, in a note its own.
QString RtfDestinations::noteNumber(RtfArea area) const
{
    // After two notes, \chftn in the body gives 3, and inside the second note it gives 2.
    return QString::number(area == RtfArea::Body ? notes_ + 1 : notes_);
}

void RtfDestinations::appendToNumbering(QStringView text, bool after)
{
    QString &shown = after ? numbering_->after : numbering_->before;
    // Adds only what fits: with 30 characters already there, a 5-character text adds its first 2;
    // once 32 are there, nothing more is added.
    shown += text.left(maxNumberTextLength - shown.size());
}
