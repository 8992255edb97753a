#include "core/formats/rtf/RtfDocumentReader.h"

namespace {

constexpr int maxUnicodeSkip = 64;

} // namespace

RtfReadResult RtfDocumentReader::read()
{
    const bool startsAsRtf = tokenizer_.startsAsRtf();
    // Reading stops at the tokenizer's end or once the document's group closes; nothing after that
    // brace is read.
    for (RtfToken token = tokenizer_.next(); token.kind != RtfToken::Kind::End && !ended_; token = tokenizer_.next())
        handle(token);
    // Pending text is flushed before finish, which closes the body with the paragraph format still
    // in the state.
    endText();
    areas_.finish(toBlockFormat(state().paragraph));
    RtfReadResult result;
    // Complete only if the input began as RTF, its group closed, no stray '}' came and the
    // tokenizer did not run short.
    result.complete = startsAsRtf && ended_ && !malformed_ && !tokenizer_.truncated();
    return result;
}

void RtfDocumentReader::handle(const RtfToken &token)
{
    using Kind = RtfToken::Kind;
    // Inside a dropped group only braces are counted, so reading resumes after the '}' that closes
    // it.
    if (overflowDepth_ > 0) {
        if (token.kind == Kind::GroupStart)
            ++overflowDepth_;
        else if (token.kind == Kind::GroupEnd)
            --overflowDepth_;
        return;
    }
    switch (token.kind) {
    case Kind::GroupStart:
        startGroup();
        return;
    case Kind::GroupEnd:
        endGroup();
        return;
    default:
        break;
    }
    // Braces are handled first, so they never count as fallback characters; both reset the count,
    // ending any fallback at a group boundary.
    if (unicodeSkipLeft_ > 0 && skipsFallback(token))
        return;
    switch (token.kind) {
    case Kind::Text:
        handleText(token.bytes, token.offset);
        break;
    case Kind::HexByte:
        decodeBytes(QByteArrayView(&token.byte, 1), token.offset);
        break;
    case Kind::ControlWord:
        handleControlWord(token);
        break;
    case Kind::ControlSymbol:
        handleControlSymbol(token);
        break;
    case Kind::Binary:
        handleBinary(token);
        break;
    default:
        break;
    }
}

// After \uN, the next \ucN characters are the fallback for readers without
// Unicode: bytes of text, \'hh and control words count one each.
bool RtfDocumentReader::skipsFallback(const RtfToken &token)
{
    // Any token other than text counts as one skipped fallback character.
    if (token.kind != RtfToken::Kind::Text) {
        --unicodeSkipLeft_;
        return true;
    }
    // Example: with 2 left and a text token "abcd" at offset 100, "ab" is skipped and "cd" is read
    // from offset 102.
    const qsizetype skipped = std::min<qsizetype>(unicodeSkipLeft_, token.bytes.size());
    unicodeSkipLeft_ -= int(skipped);
    if (skipped < token.bytes.size())
        handleText(token.bytes.sliced(skipped), token.offset + skipped);
    // True in every case: the token was used up by the skip.
    return true;
}

void RtfDocumentReader::startGroup()
{
    endText();
    unicodeSkipLeft_ = 0;
    // groups_ includes the outer state; past the limit, the new group and everything inside it go
    // to overflowDepth_ instead.
    if (int(groups_.size()) > maxRtfGroupDepth) {
        ++overflowDepth_;
        return;
    }
    // The inner group starts from a copy of the outer state; a \* applies to its own group only.
    RtfGroupState inner = state();
    inner.starred = false;
    groups_.push_back(inner);
}

void RtfDocumentReader::endGroup()
{
    endText();
    unicodeSkipLeft_ = 0;
    if (groups_.size() == 1) {
        malformed_ = true; // a '}' with no '{'
        return;
    }
    if (groups_.size() == 2) {
        // The document's group stays, with the format of its last paragraph.
        ended_ = true;
        return;
    }
    const RtfGroupState ending = state();
    // A group leaving an area ends the part's open paragraph before the pop, while builder() still
    // writes into that part.
    const bool leavesArea = ending.area != groups_[groups_.size() - 2].area;
    // The next note starts a paragraph of its own; a table the part ends
    // with takes no row more.
    if (leavesArea && !builder().atParagraphStart())
        builder().endParagraph(toBlockFormat(state().paragraph));
    // Popped first, so destinations_ gets both the ending state and the one now restored.
    groups_.pop_back();
    destinations_.leave(ending, state());
    if (leavesArea)
        leftArea();
    if (ending.destination == RtfDestination::FontTable)
        fonts_.endFont();
    if (ending.destination == RtfDestination::FontTable || ending.destination == RtfDestination::ColourTable)
        formats_.forget(); // made with the tables as they were
    // The picture ends only when the group's parent is no longer a picture, so groups nested
    // inside add to the same picture.
    if (ending.destination == RtfDestination::Picture && state().destination != RtfDestination::Picture)
        finishPicture();
}

void RtfDocumentReader::handleControlWord(const RtfToken &token)
{
    // Groups inside a skipped one copy Skipped, so all their words are dropped.
    if (state().destination == RtfDestination::Skipped)
        return;
    const RtfControlWord word = lookUpControlWord(token.bytes);
    if (word.control != RtfControl::UnicodeCharacter)
        endText();
    RtfGroupState &group = state();
    // \* marks the word after it: a destination the reader does not know
    // skips its group, a word known to start none is dropped alone.
    if (group.starred) {
        group.starred = false;
        if (word.control == RtfControl::Unknown)
            group.destination = RtfDestination::Skipped;
        if (!RtfDestinations::starts(word.control))
            return;
    }
    if (RtfDestinations::starts(word.control)) {
        enterDestination(word.control, token.offset);
        return;
    }
    switch (word.control) {
    case RtfControl::UnicodeCharacter:
        unicodeCharacter(token);
        return;
    case RtfControl::UnicodeSkip:
        group.unicodeSkip = std::clamp(token.parameterOr(1), 0, maxUnicodeSkip);
        return;
    default:
        break;
    }
    switch (group.destination) {
    case RtfDestination::Body:
        bodyControl(word, token);
        break;
    case RtfDestination::FontTable:
        applyFontTableControl(word.control, token, fonts_);
        break;
    case RtfDestination::ColourTable:
        applyColourTableControl(word.control, token, colours_);
        break;
    case RtfDestination::Picture:
        applyPictureControl(word.control, token, *picture_);
        break;
    case RtfDestination::Numbering:
        // The numbering's font is also kept on the group, anything below -1 read as -1, which
        // fontNumber takes as the document's default.
        if (word.control == RtfControl::NumberFont)
            group.character.font = std::max(token.parameterOr(-1), -1);
        applyNumberingControl(word.control, token, destinations_.numbering());
        break;
    case RtfDestination::NumberingText:
        applyCharacterControl(word.control, token, group.character);
        break;
    case RtfDestination::Skipped:
        break;
    }
}

void RtfDocumentReader::enterDestination(RtfControl control, qint64 offset)
{
    RtfGroupState &group = state();
    if (group.destination == RtfDestination::Skipped)
        return;
    if (control != RtfControl::Picture) {
        if (destinations_.enter(control, group))
            enteredArea();
        return;
    }
    // A picture is read only in the body and when not hidden; otherwise its whole group is
    // skipped.
    if (group.destination == RtfDestination::Body && !group.character.hidden) {
        group.destination = RtfDestination::Picture;
        picture_.emplace();
        // The picture control's offset is where the image maps to in the source.
        pictureOffset_ = offset;
    } else {
        group.destination = RtfDestination::Skipped;
    }
}

// A part read apart from the body has tables of its own: the body's row
// waits until the part ends.
void RtfDocumentReader::enteredArea()
{
    // The body's row is set aside and the part starts from an empty one; formatted_ is cleared
    // because the current builder changed.
    bodyRow_ = row_;
    row_ = RtfRowDefinition();
    formatted_.reset();
}

void RtfDocumentReader::leftArea()
{
    row_ = bodyRow_;
    formatted_.reset();
}

void RtfDocumentReader::noteNumber(qint64 offset)
{
    // Each digit of the area's note number goes in as a character at the same source offset.
    for (const QChar digit : destinations_.noteNumber(state().area))
        character(digit.unicode(), offset);
}

void RtfDocumentReader::bodyControl(RtfControlWord word, const RtfToken &token)
{
    switch (word.control) {
    case RtfControl::Cell:
        // \cell ends a cell of the outermost table, depth 1, or becomes a tab when tableDepth() is
        // 0.
        endCell(std::min(tableDepth(), 1), token.offset);
        break;
    case RtfControl::Row:
        endRow();
        break;
    case RtfControl::NestedCell:
        // \nestcell acts only two or more tables deep; elsewhere depth 0 makes it a tab.
        endCell(state().paragraph.tableDepth >= 2 ? state().paragraph.tableDepth : 0, token.offset);
        break;
    case RtfControl::NestedRow:
        endNestedRow(token.offset);
        break;
    case RtfControl::Tab:
        character(u'\t', token.offset);
        break;
    case RtfControl::LineBreak:
        character(u'\u2028', token.offset);
        break;
    case RtfControl::Character:
        character(word.character, token.offset);
        break;
    case RtfControl::ParagraphBreak:
        endParagraph();
        break;
    case RtfControl::Endnote:
        // When enterEndnote returns true, formatted_ is cleared as on entering an area, but row_
        // is not set aside.
        if (destinations_.enterEndnote(state()))
            formatted_.reset();
        break;
    case RtfControl::NoteNumber:
        noteNumber(token.offset);
        break;
    default:
        // A nested table's row definition comes after its cells, which
        // take their columns one after another; the outer row's stays.
        if (!state().inNestedRowDefinition)
            applyRowControl(word.control, token, row_);
        // Every remaining word is offered to the document, character and paragraph handlers in
        // turn.
        applyDocumentControl(word.control, token, properties_);
        applyCharacterControl(word.control, token, state().character);
        applyParagraphControl(word.control, token, state().paragraph);
        break;
    }
}

void RtfDocumentReader::handleControlSymbol(const RtfToken &token)
{
    endText();
    // A backslash before a newline breaks the paragraph only in the body; any other symbol adds
    // its character, where controlSymbolCharacter gives one other than 0.
    if (token.symbol == '*')
        state().starred = true;
    else if (token.symbol == '\n' && state().destination == RtfDestination::Body)
        endParagraph();
    else if (const char16_t c = controlSymbolCharacter(token.symbol))
        character(c, token.offset);
}

void RtfDocumentReader::endParagraph()
{
    prepareBody();
    builder().endParagraph(toBlockFormat(state().paragraph));
    numbers_.end();
}

// Outside a table, once the tables are flattened, or in a table nested
// deeper than the builder takes, a cell ends with a tab.
void RtfDocumentReader::endCell(int depth, qint64 offset)
{
    prepareBody();
    if (depth > 0 && builder().endCell(toBlockFormat(state().paragraph), depth, row_)) {
        numbers_.end();
        return;
    }
    character(u'\t', offset);
}

void RtfDocumentReader::endRow()
{
    row_.open = false;
    // With tables flattened, a row's end becomes a paragraph break, so each row is one line of
    // tab-separated cells; with no table and no flattening it adds nothing.
    if (!builder().endRow(1) && builder().tablesFlattened())
        endParagraph();
}

void RtfDocumentReader::endNestedRow(qint64 offset)
{
    const int depth = state().paragraph.tableDepth;
    // A nested row end that no table takes becomes a line separator, U+2028.
    if (depth < 2 || !builder().endRow(depth))
        character(u'\u2028', offset);
}

void RtfDocumentReader::finishPicture()
{
    // The pixels left bound the image; a null image adds nothing and uses none of the budget.
    const QImage image = picture_->image(picturePixelsLeft_);
    if (!image.isNull()) {
        // Counted in qint64: a 50,000 by 50,000 image is 2,500,000,000 pixels, beyond int.
        picturePixelsLeft_ -= qint64(image.width()) * image.height();
        prepareBody();
        builder().appendImage(image, picture_->displaySize(image.size()), pictureOffset_);
    }
    picture_.reset();
}

// The font of \'hh and plain bytes: the group's, or the document's default.
int RtfDocumentReader::fontNumber()
{
    return state().character.font >= 0 ? state().character.font : properties_.defaultFont;
}
