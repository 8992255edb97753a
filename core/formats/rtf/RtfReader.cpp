#include "core/formats/rtf/RtfReader.h"

#include "core/formats/rtf/RtfCharFormats.h"
#include "core/formats/rtf/RtfColourTable.h"
#include "core/formats/rtf/RtfControlEffects.h"
#include "core/formats/rtf/RtfControlWords.h"
#include "core/formats/rtf/RtfDestinations.h"
#include "core/formats/rtf/RtfDocumentAreas.h"
#include "core/formats/rtf/RtfFontTable.h"
#include "core/formats/rtf/RtfParagraphNumbers.h"
#include "core/formats/rtf/RtfPicture.h"
#include "core/formats/rtf/RtfProperties.h"
#include "core/formats/rtf/RtfRowDefinition.h"
#include "core/formats/rtf/RtfTableBuilder.h"
#include "core/formats/rtf/RtfTextDecoder.h"
#include "core/formats/rtf/RtfTokenizer.h"


#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int maxUnicodeSkip = 64;

class Reader {
public:
    Reader(RtfTokenizer tokenizer, RtfDocument &document, qint64 sizeHint)
        : tokenizer_(std::move(tokenizer))
        , document_(document)
        , areas_(document, sizeHint)
        , destinations_(areas_)
        , groups_(1)
    {
    }

    RtfReadResult read();

private:
    RtfGroupState &state() { return groups_.back(); }
    RtfDocumentBuilder &builder() { return areas_.builder(); }
    // How many tables deep body content is: \trowd opens a row before
    // \intbl does.
    int tableDepth() { return std::max(state().paragraph.tableDepth, row_.open ? 1 : 0); }

    void handle(const RtfToken &token);
    bool skipsFallback(const RtfToken &token);
    void startGroup();
    void endGroup();
    void handleControlWord(const RtfToken &token);
    void handleControlSymbol(const RtfToken &token);
    void handleText(QByteArrayView bytes, qint64 offset);
    void handleBinary(const RtfToken &token);

    void enterDestination(RtfControl control, qint64 offset);
    void enteredArea();
    void leftArea();
    void noteNumber(qint64 offset);
    void bodyControl(RtfControlWord word, const RtfToken &token);

    void decodeBytes(QByteArrayView bytes, qint64 offset);
    void decodeFontName(QByteArrayView bytes, qint64 offset);
    void character(char16_t c, qint64 offset);
    void unicodeCharacter(const RtfToken &token);
    void endText();
    void produce(QStringView text, qint64 offset);
    void produceSymbol(char32_t symbol, qint64 offset);
    void appendToBody(QStringView text, qint64 offset);
    void prepareBody();

    void endParagraph();
    void endCell(int depth, qint64 offset);
    void endRow();
    void endNestedRow(qint64 offset);
    void finishPicture();
    int fontNumber();

    RtfTokenizer tokenizer_;
    RtfDocument &document_;
    RtfDocumentAreas areas_;
    RtfDestinations destinations_;
    RtfTextDecoder text_;
    RtfFontTable fonts_;
    RtfColourTable colours_;
    std::vector<RtfGroupState> groups_; // the outermost level first; never empty
    int overflowDepth_ = 0;             // groups opened past maxRtfGroupDepth
    bool ended_ = false;                // the document's group closed
    bool malformed_ = false;
    int unicodeSkipLeft_ = 0;
    RtfDocumentProperties properties_;
    RtfCharFormats formats_{document_};
    RtfRowDefinition row_;
    RtfRowDefinition bodyRow_; // while a header or note is read
    RtfParagraphNumbers numbers_;
    std::optional<RtfPicture> picture_;
    qint64 pictureOffset_ = 0;
    qint64 picturePixelsLeft_ = RtfPicture::maxPixelsPerDocument;
    std::optional<RtfCharacterProperties> formatted_; // what the builder's format shows

};

RtfReadResult Reader::read()
{
    const bool startsAsRtf = tokenizer_.startsAsRtf();
    for (RtfToken token = tokenizer_.next(); token.kind != RtfToken::Kind::End && !ended_; token = tokenizer_.next())
        handle(token);
    endText();
    areas_.finish(toBlockFormat(state().paragraph));
    RtfReadResult result;
    result.complete = startsAsRtf && ended_ && !malformed_ && !tokenizer_.truncated();
    return result;
}

void Reader::handle(const RtfToken &token)
{
    using Kind = RtfToken::Kind;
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
bool Reader::skipsFallback(const RtfToken &token)
{
    if (token.kind != RtfToken::Kind::Text) {
        --unicodeSkipLeft_;
        return true;
    }
    const qsizetype skipped = std::min<qsizetype>(unicodeSkipLeft_, token.bytes.size());
    unicodeSkipLeft_ -= int(skipped);
    if (skipped < token.bytes.size())
        handleText(token.bytes.sliced(skipped), token.offset + skipped);
    return true;
}

void Reader::startGroup()
{
    endText();
    unicodeSkipLeft_ = 0;
    if (int(groups_.size()) > maxRtfGroupDepth) {
        ++overflowDepth_;
        return;
    }
    RtfGroupState inner = state();
    inner.starred = false;
    groups_.push_back(inner);
}

void Reader::endGroup()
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
    const bool leavesArea = ending.area != groups_[groups_.size() - 2].area;
    // The next note starts a paragraph of its own; a table the part ends
    // with takes no row more.
    if (leavesArea && !builder().atParagraphStart())
        builder().endParagraph(toBlockFormat(state().paragraph));
    groups_.pop_back();
    destinations_.leave(ending, state());
    if (leavesArea)
        leftArea();
    if (ending.destination == RtfDestination::FontTable)
        fonts_.endFont();
    if (ending.destination == RtfDestination::FontTable || ending.destination == RtfDestination::ColourTable)
        formats_.forget(); // made with the tables as they were
    if (ending.destination == RtfDestination::Picture && state().destination != RtfDestination::Picture)
        finishPicture();
}

void Reader::handleControlWord(const RtfToken &token)
{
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

void Reader::enterDestination(RtfControl control, qint64 offset)
{
    RtfGroupState &group = state();
    if (group.destination == RtfDestination::Skipped)
        return;
    if (control != RtfControl::Picture) {
        if (destinations_.enter(control, group))
            enteredArea();
        return;
    }
    if (group.destination == RtfDestination::Body && !group.character.hidden) {
        group.destination = RtfDestination::Picture;
        picture_.emplace();
        pictureOffset_ = offset;
    } else {
        group.destination = RtfDestination::Skipped;
    }
}

// A part read apart from the body has tables of its own: the body's row
// waits until the part ends.
void Reader::enteredArea()
{
    bodyRow_ = row_;
    row_ = RtfRowDefinition();
    formatted_.reset();
}

void Reader::leftArea()
{
    row_ = bodyRow_;
    formatted_.reset();
}

void Reader::noteNumber(qint64 offset)
{
    for (const QChar digit : destinations_.noteNumber(state().area))
        character(digit.unicode(), offset);
}

void Reader::bodyControl(RtfControlWord word, const RtfToken &token)
{
    switch (word.control) {
    case RtfControl::Cell:
        endCell(std::min(tableDepth(), 1), token.offset);
        break;
    case RtfControl::Row:
        endRow();
        break;
    case RtfControl::NestedCell:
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
        applyDocumentControl(word.control, token, properties_);
        applyCharacterControl(word.control, token, state().character);
        applyParagraphControl(word.control, token, state().paragraph);
        break;
    }
}

void Reader::handleControlSymbol(const RtfToken &token)
{
    endText();
    if (token.symbol == '*')
        state().starred = true;
    else if (token.symbol == '\n' && state().destination == RtfDestination::Body)
        endParagraph();
    else if (const char16_t c = controlSymbolCharacter(token.symbol))
        character(c, token.offset);
}

void Reader::handleText(QByteArrayView bytes, qint64 offset)
{
    RtfGroupState &group = state();
    group.starred = false;
    switch (group.destination) {
    case RtfDestination::Body:
        decodeBytes(bytes, offset);
        break;
    case RtfDestination::FontTable:
        decodeFontName(bytes, offset);
        break;
    case RtfDestination::ColourTable:
        for (const char c : bytes) {
            if (c == ';')
                colours_.endColour();
        }
        break;
    case RtfDestination::Picture:
        picture_->appendHex(bytes);
        break;
    case RtfDestination::NumberingText:
        decodeBytes(bytes, offset);
        break;
    case RtfDestination::Numbering:
    case RtfDestination::Skipped:
        break;
    }
}

void Reader::handleBinary(const RtfToken &token)
{
    endText();
    if (state().destination == RtfDestination::Picture)
        picture_->appendBinary(token.bytes);
}

// Bytes of text, plain or \'hh, in the current font's code page.
void Reader::decodeBytes(QByteArrayView bytes, qint64 offset)
{
    const RtfDestination destination = state().destination;
    if (destination == RtfDestination::FontTable) {
        decodeFontName(bytes, offset);
        return;
    }
    const bool toBody = destination == RtfDestination::Body;
    if ((!toBody && destination != RtfDestination::NumberingText) || state().character.hidden)
        return;
    text_.setCodePage(fonts_.codePageOf(fontNumber(), properties_.codePage));
    if (toBody)
        prepareBody();
    const SymbolSet symbols = fonts_.symbolsOf(fontNumber());
    const auto sink = [this, toBody](QStringView text, qint64 source) {
        if (toBody)
            appendToBody(text, source);
        else
            destinations_.appendToNumbering(text, state().numberTextAfter);
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const qsizetype ascii = toBody && symbols == SymbolSet::None ? text_.asciiRun(bytes.sliced(i)) : 0;
        if (ascii > 0) {
            builder().appendAscii(bytes.sliced(i, ascii), offset + i);
            i += ascii - 1;
        } else if (const char32_t symbol = symbolCharacter(symbols, uchar(bytes[i]))) {
            produceSymbol(symbol, offset + i);
        } else {
            text_.byte(uchar(bytes[i]), offset + i, sink);
        }
    }
}

// A name runs up to a ';', which ends the font's entry.
void Reader::decodeFontName(QByteArrayView bytes, qint64 offset)
{
    text_.setCodePage(fonts_.entryCodePage() != 0 ? fonts_.entryCodePage() : properties_.codePage);
    const auto sink = [this](QStringView text, qint64) { fonts_.appendToName(text); };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == ';') {
            text_.finish(sink);
            fonts_.endFont();
        } else {
            text_.byte(uchar(bytes[i]), offset + i, sink);
        }
    }
}

void Reader::character(char16_t c, qint64 offset)
{
    text_.unicode(c, offset, [this](QStringView text, qint64 source) { produce(text, source); });
}

void Reader::unicodeCharacter(const RtfToken &token)
{
    const int value = std::clamp(token.parameterOr(0), -0x8000, 0xffff);
    if (const char32_t symbol = symbolCharacterOfPrivateUse(fonts_.symbolsOf(fontNumber()), char16_t(value)))
        produceSymbol(symbol, token.offset);
    else
        character(char16_t(value), token.offset);
    unicodeSkipLeft_ = state().unicodeSkip;
}

// Text that was waiting for more (half a double-byte character, a high
// surrogate) ends, as something else comes.
void Reader::endText()
{
    text_.finish([this](QStringView text, qint64 source) { produce(text, source); });
}

void Reader::produceSymbol(char32_t symbol, qint64 offset)
{
    endText();
    const char32_t characters[] = {symbol};
    produce(QString::fromUcs4(characters, 1), offset);
}

void Reader::produce(QStringView text, qint64 offset)
{
    switch (state().destination) {
    case RtfDestination::Body:
        if (!state().character.hidden) {
            prepareBody();
            appendToBody(text, offset);
        }
        break;
    case RtfDestination::FontTable:
        fonts_.appendToName(text);
        break;
    case RtfDestination::NumberingText:
        destinations_.appendToNumbering(text, state().numberTextAfter);
        break;
    default:
        break;
    }
}

void Reader::appendToBody(QStringView text, qint64 offset)
{
    if (text.size() == 2 && text[0].isHighSurrogate()) {
        builder().appendSurrogatePair(text[0].unicode(), text[1].unicode(), offset);
        return;
    }
    for (const QChar c : text)
        builder().appendCharacter(c.unicode(), offset);
}

// Before body content: the builder takes it with the group's format, in a
// table cell or not.
void Reader::prepareBody()
{
    const RtfCharacterProperties &character = state().character;
    if (formatted_ != character) {
        builder().setCharFormat(formats_.formatOf(character, properties_.defaultFont, fonts_, colours_));
        formatted_ = character;
    }
    builder().placeContent(tableDepth(), row_);
    if (!numbers_.started()) {
        const QString number = numbers_.start(state());
        if (!number.isEmpty())
            builder().appendGenerated(number);
    }
}

void Reader::endParagraph()
{
    prepareBody();
    builder().endParagraph(toBlockFormat(state().paragraph));
    numbers_.end();
}

// Outside a table, once the tables are flattened, or in a table nested
// deeper than the builder takes, a cell ends with a tab.
void Reader::endCell(int depth, qint64 offset)
{
    prepareBody();
    if (depth > 0 && builder().endCell(toBlockFormat(state().paragraph), depth, row_)) {
        numbers_.end();
        return;
    }
    character(u'\t', offset);
}

void Reader::endRow()
{
    row_.open = false;
    if (!builder().endRow(1) && builder().tablesFlattened())
        endParagraph();
}

void Reader::endNestedRow(qint64 offset)
{
    const int depth = state().paragraph.tableDepth;
    if (depth < 2 || !builder().endRow(depth))
        character(u'\u2028', offset);
}

void Reader::finishPicture()
{
    const QImage image = picture_->image(picturePixelsLeft_);
    if (!image.isNull()) {
        picturePixelsLeft_ -= qint64(image.width()) * image.height();
        prepareBody();
        builder().appendImage(image, picture_->displaySize(image.size()), pictureOffset_);
    }
    picture_.reset();
}

// The font of \'hh and plain bytes: the group's, or the document's default.
int Reader::fontNumber()
{
    return state().character.font >= 0 ? state().character.font : properties_.defaultFont;
}


RtfReadResult readTokens(RtfTokenizer tokenizer, qint64 sizeHint)
{
    RtfDocument document;
    RtfReadResult result = Reader(std::move(tokenizer), document, sizeHint).read();
    result.document = std::move(document);
    return result;
}

} // namespace

bool isRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

RtfReadResult readRtf(QByteArrayView bytes)
{
    return readTokens(RtfTokenizer(bytes), bytes.size());
}

RtfReadResult readRtf(const RtfTokenizer::ChunkReader &read, qint64 sizeHint)
{
    return readTokens(RtfTokenizer(read), sizeHint);
}
