#include "core/formats/rtf/RtfReader.h"

#include "core/formats/rtf/RtfColourTable.h"
#include "core/formats/rtf/RtfControlEffects.h"
#include "core/formats/rtf/RtfControlWords.h"
#include "core/formats/rtf/RtfDocumentAreas.h"
#include "core/formats/rtf/RtfFontTable.h"
#include "core/formats/rtf/RtfPicture.h"
#include "core/formats/rtf/RtfProperties.h"
#include "core/formats/rtf/RtfTableBuilder.h"
#include "core/formats/rtf/RtfTextDecoder.h"
#include "core/formats/rtf/RtfTokenizer.h"

#include <QTextDocument>

#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

namespace {

constexpr int defaultCodePage = 1252;
constexpr int maxUnicodeSkip = 64;

constexpr int maxNumberTextLength = 32;

enum class Destination { Body, FontTable, ColourTable, Picture, Numbering, NumberingText, Skipped };

struct GroupState {
    Destination destination = Destination::Body;
    RtfCharacterProperties character;
    RtfParagraphProperties paragraph;
    int unicodeSkip = 1;  // \ucN: fallback characters after each \u
    bool starred = false; // after \*, until the next word
    RtfArea area = RtfArea::Body;
    bool inShape = false;
    bool inListText = false;      // in \pntext or \listtext
    bool numberTextAfter = false; // in \pntxta rather than \pntxtb
};

bool isDestination(RtfControl control)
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
        return true;
    default:
        return false;
    }
}

class Reader {
public:
    Reader(QByteArrayView bytes, QTextDocument &document)
        : tokenizer_(bytes)
        , areas_(document)
        , groups_(1)
    {
    }

    RtfReadResult read(bool startsAsRtf);

private:
    GroupState &state() { return groups_.back(); }
    RtfDocumentBuilder &builder() { return areas_.builder(); }
    bool inTable() { return state().paragraph.inTable || rowOpen_; }

    void handle(const RtfToken &token);
    bool skipsFallback(const RtfToken &token);
    void startGroup();
    void endGroup();
    void handleControlWord(const RtfToken &token);
    void handleControlSymbol(const RtfToken &token);
    void handleText(QByteArrayView bytes, qint64 offset);
    void handleBinary(const RtfToken &token);

    void enterDestination(RtfControl control, qint64 offset);
    void enterArea(RtfControl control);
    void leaveArea();
    void enterEndnote();
    void noteNumber(qint64 offset);
    void appendToNumbering(QStringView text);
    void startParagraph();
    void paragraphEnded();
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
    void endCell(qint64 offset);
    void endRow();
    void finishPicture();
    const RtfFontTable::Font *font();
    int codePage();
    SymbolSet symbolSet();

    RtfTokenizer tokenizer_;
    RtfDocumentAreas areas_;
    RtfTextDecoder text_;
    RtfFontTable fonts_;
    RtfColourTable colours_;
    std::vector<GroupState> groups_; // the outermost level first; never empty
    int overflowDepth_ = 0;          // groups opened past maxRtfGroupDepth
    bool ended_ = false;             // the document's group closed
    bool malformed_ = false;
    int unicodeSkipLeft_ = 0;
    int documentCodePage_ = defaultCodePage;
    int defaultFont_ = -1;
    int definedCells_ = 0;     // \cellx since \trowd
    bool rowOpen_ = false;     // between \trowd and \row
    int bodyDefinedCells_ = 0; // the body's row, while a header or note is read
    bool bodyRowOpen_ = false;
    std::bitset<8> headersAndFootersShown_; // one of each kind
    int notes_ = 0;                         // footnotes and endnotes begun
    bool shapeTextRead_ = false;            // in the shape being read, whose result is then skipped
    std::optional<RtfNumbering> numbering_; // of the \pn group being read
    bool paragraphStarted_ = false;         // content other than list text came since the last break
    bool listTextRead_ = false;             // in this paragraph
    std::optional<RtfNumbering> lastNumbered_;
    int lastNumber_ = 0;
    std::optional<RtfPicture> picture_;
    qint64 pictureOffset_ = 0;
    qint64 picturePixelsLeft_ = RtfPicture::maxPixelsPerDocument;
    std::optional<RtfCharacterProperties> formatted_; // what the builder's format shows
};

RtfReadResult Reader::read(bool startsAsRtf)
{
    for (RtfToken token = tokenizer_.next(); token.kind != RtfToken::Kind::End && !ended_; token = tokenizer_.next())
        handle(token);
    endText();
    RtfReadResult result;
    result.sources = areas_.finish(toBlockFormat(state().paragraph));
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
    GroupState inner = state();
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
    const Destination ending = state().destination;
    const bool leavesArea = state().area != groups_[groups_.size() - 2].area;
    // The next note starts a paragraph of its own; a table the part ends
    // with takes no row more.
    if (leavesArea && !builder().atParagraphStart())
        builder().endParagraph(toBlockFormat(state().paragraph));
    groups_.pop_back();
    if (leavesArea)
        leaveArea();
    if (ending == Destination::FontTable)
        fonts_.endFont();
    if (ending == Destination::Picture && state().destination != Destination::Picture)
        finishPicture();
    if (ending == Destination::Numbering && state().destination != Destination::Numbering) {
        state().paragraph.numbering = *numbering_;
        numbering_.reset();
    }
}

void Reader::handleControlWord(const RtfToken &token)
{
    if (state().destination == Destination::Skipped)
        return;
    const RtfControlWord word = lookUpControlWord(token.bytes);
    if (word.control != RtfControl::UnicodeCharacter)
        endText();
    GroupState &group = state();
    // \* marks the word after it: a destination the reader does not know
    // skips its group, a word known to start none is dropped alone.
    if (group.starred) {
        group.starred = false;
        if (word.control == RtfControl::Unknown)
            group.destination = Destination::Skipped;
        if (!isDestination(word.control))
            return;
    }
    if (isDestination(word.control)) {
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
    case Destination::Body:
        bodyControl(word, token);
        break;
    case Destination::FontTable:
        applyFontTableControl(word.control, token, fonts_);
        break;
    case Destination::ColourTable:
        applyColourTableControl(word.control, token, colours_);
        break;
    case Destination::Picture:
        applyPictureControl(word.control, token, *picture_);
        break;
    case Destination::Numbering:
        if (word.control == RtfControl::NumberFont)
            group.character.font = std::max(token.parameterOr(-1), -1);
        applyNumberingControl(word.control, token, *numbering_);
        break;
    case Destination::NumberingText:
        applyCharacterControl(word.control, token, group.character);
        break;
    case Destination::Skipped:
        break;
    }
}

void Reader::enterDestination(RtfControl control, qint64 offset)
{
    GroupState &group = state();
    if (group.destination == Destination::Skipped)
        return;
    switch (control) {
    case RtfControl::FontTable:
        group.destination = Destination::FontTable;
        break;
    case RtfControl::ColourTable:
        group.destination = Destination::ColourTable;
        break;
    case RtfControl::Picture:
        if (group.destination == Destination::Body && !group.character.hidden) {
            group.destination = Destination::Picture;
            picture_.emplace();
            pictureOffset_ = offset;
        } else {
            group.destination = Destination::Skipped;
        }
        break;
    case RtfControl::SkippedDestination:
        group.destination = Destination::Skipped;
        break;
    case RtfControl::Shape:
        if (!group.inShape)
            shapeTextRead_ = false;
        group.inShape = true;
        break;
    case RtfControl::ShapeText:
        shapeTextRead_ = true;
        break;
    case RtfControl::ShapeResult:
        // The picture or text a reader without shapes shows instead.
        if (shapeTextRead_)
            group.destination = Destination::Skipped;
        break;
    case RtfControl::Numbering:
        if (group.destination == Destination::Body && !group.character.hidden) {
            group.destination = Destination::Numbering;
            numbering_.emplace();
            numbering_->level = RtfNumbering::Level::Numbered;
        } else {
            group.destination = Destination::Skipped;
        }
        break;
    case RtfControl::NumberingTextBefore:
    case RtfControl::NumberingTextAfter:
        if (group.destination == Destination::Numbering) {
            group.destination = Destination::NumberingText;
            group.numberTextAfter = control == RtfControl::NumberingTextAfter;
        } else {
            group.destination = Destination::Skipped;
        }
        break;
    case RtfControl::ListText:
        group.inListText = true;
        break;
    case RtfControl::KnownDestination:
        break;
    default:
        enterArea(control);
        break;
    }
}

static_assert(int(RtfControl::FooterFirst) - int(RtfControl::Header) == 7, "eight kinds, headers first");

// Headers, footers and notes are read from the body only, each kind of
// header and footer once.
void Reader::enterArea(RtfControl control)
{
    GroupState &group = state();
    if (group.destination != Destination::Body || group.area != RtfArea::Body || group.character.hidden) {
        group.destination = Destination::Skipped;
        return;
    }
    RtfArea area = RtfArea::Footnotes;
    if (control != RtfControl::Footnote) {
        const int kind = int(control) - int(RtfControl::Header);
        area = control < RtfControl::Footer ? RtfArea::Header : RtfArea::Footer;
        if (headersAndFootersShown_[kind]) {
            group.destination = Destination::Skipped;
            return;
        }
        headersAndFootersShown_.set(kind);
    } else {
        ++notes_;
    }
    group.area = area;
    group.paragraph = RtfParagraphProperties();
    bodyRowOpen_ = rowOpen_;
    bodyDefinedCells_ = definedCells_;
    rowOpen_ = false;
    definedCells_ = 0;
    areas_.enter(area);
    formatted_.reset();
}

void Reader::leaveArea()
{
    rowOpen_ = bodyRowOpen_;
    definedCells_ = bodyDefinedCells_;
    areas_.enter(state().area);
    formatted_.reset();
}

void Reader::enterEndnote()
{
    if (state().area != RtfArea::Footnotes)
        return;
    state().area = RtfArea::Endnotes;
    areas_.enter(RtfArea::Endnotes);
    formatted_.reset();
}

// Footnotes and endnotes are numbered in one sequence: a number in the body
// is that of the note that comes next, in a note its own.
void Reader::noteNumber(qint64 offset)
{
    const int number = state().area == RtfArea::Body ? notes_ + 1 : notes_;
    for (const QChar digit : QString::number(number))
        character(digit.unicode(), offset);
}

void Reader::bodyControl(RtfControlWord word, const RtfToken &token)
{
    switch (word.control) {
    case RtfControl::Ansi:
        documentCodePage_ = defaultCodePage;
        break;
    case RtfControl::Mac:
        documentCodePage_ = 10000;
        break;
    case RtfControl::Pc:
        documentCodePage_ = 437;
        break;
    case RtfControl::Pca:
        documentCodePage_ = 850;
        break;
    case RtfControl::AnsiCodePage:
        documentCodePage_ = token.parameterOr(defaultCodePage);
        break;
    case RtfControl::DefaultFont:
        defaultFont_ = token.parameterOr(-1);
        break;
    case RtfControl::RowDefaults:
        rowOpen_ = true;
        definedCells_ = 0;
        break;
    case RtfControl::CellBoundary:
        definedCells_ = std::min(definedCells_ + 1, RtfTableBuilder::maxColumns);
        break;
    case RtfControl::Cell:
        endCell(token.offset);
        break;
    case RtfControl::Row:
        endRow();
        break;
    case RtfControl::NestedCell:
    case RtfControl::Tab:
        character(u'\t', token.offset);
        break;
    case RtfControl::NestedRow:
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
        enterEndnote();
        break;
    case RtfControl::NoteNumber:
        noteNumber(token.offset);
        break;
    default:
        applyCharacterControl(word.control, token, state().character);
        applyParagraphControl(word.control, token, state().paragraph);
        break;
    }
}

void Reader::handleControlSymbol(const RtfToken &token)
{
    endText();
    switch (token.symbol) {
    case '*':
        state().starred = true;
        break;
    case '~':
        character(u'\u00a0', token.offset);
        break;
    case '-':
        character(u'\u00ad', token.offset);
        break;
    case '_':
        character(u'\u2011', token.offset);
        break;
    case '\\':
    case '{':
    case '}':
        character(char16_t(token.symbol), token.offset);
        break;
    case '\n':
        if (state().destination == Destination::Body)
            endParagraph();
        break;
    default:
        break;
    }
}

void Reader::handleText(QByteArrayView bytes, qint64 offset)
{
    GroupState &group = state();
    group.starred = false;
    switch (group.destination) {
    case Destination::Body:
        decodeBytes(bytes, offset);
        break;
    case Destination::FontTable:
        decodeFontName(bytes, offset);
        break;
    case Destination::ColourTable:
        for (const char c : bytes) {
            if (c == ';')
                colours_.endColour();
        }
        break;
    case Destination::Picture:
        picture_->appendHex(bytes);
        break;
    case Destination::NumberingText:
        decodeBytes(bytes, offset);
        break;
    case Destination::Numbering:
    case Destination::Skipped:
        break;
    }
}

void Reader::handleBinary(const RtfToken &token)
{
    endText();
    if (state().destination == Destination::Picture)
        picture_->appendBinary(token.bytes);
}

// Bytes of text, plain or \'hh, in the current font's code page.
void Reader::decodeBytes(QByteArrayView bytes, qint64 offset)
{
    const Destination destination = state().destination;
    if (destination == Destination::FontTable) {
        decodeFontName(bytes, offset);
        return;
    }
    const bool toBody = destination == Destination::Body;
    if ((!toBody && destination != Destination::NumberingText) || state().character.hidden)
        return;
    text_.setCodePage(codePage());
    if (toBody)
        prepareBody();
    const SymbolSet symbols = symbolSet();
    const auto sink = [this, toBody](QStringView text, qint64 source) {
        if (toBody)
            appendToBody(text, source);
        else
            appendToNumbering(text);
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (const char32_t symbol = symbolCharacter(symbols, uchar(bytes[i])))
            produceSymbol(symbol, offset + i);
        else
            text_.byte(uchar(bytes[i]), offset + i, sink);
    }
}

// A name runs up to a ';', which ends the font's entry.
void Reader::decodeFontName(QByteArrayView bytes, qint64 offset)
{
    text_.setCodePage(fonts_.entryCodePage() != 0 ? fonts_.entryCodePage() : documentCodePage_);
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
    if (const char32_t symbol = symbolCharacterOfPrivateUse(symbolSet(), char16_t(value)))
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
    case Destination::Body:
        if (!state().character.hidden) {
            prepareBody();
            appendToBody(text, offset);
        }
        break;
    case Destination::FontTable:
        fonts_.appendToName(text);
        break;
    case Destination::NumberingText:
        appendToNumbering(text);
        break;
    default:
        break;
    }
}

void Reader::appendToNumbering(QStringView text)
{
    QString &shown = state().numberTextAfter ? numbering_->after : numbering_->before;
    shown += text.left(maxNumberTextLength - shown.size());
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
        builder().setCharFormat(toCharFormat(character, defaultFont_, fonts_, colours_));
        formatted_ = character;
    }
    builder().placeContent(inTable(), definedCells_);
    if (!paragraphStarted_)
        startParagraph();
}

// A numbered paragraph shows its number, unless the file gave it as list
// text: the count goes on either way.
void Reader::startParagraph()
{
    if (state().inListText) {
        listTextRead_ = true;
        return;
    }
    paragraphStarted_ = true;
    const RtfNumbering &numbering = state().paragraph.numbering;
    if (numbering.level == RtfNumbering::Level::None) {
        lastNumbered_.reset();
        return;
    }
    const int number = lastNumbered_ == numbering ? lastNumber_ + 1 : numbering.start;
    lastNumbered_ = numbering;
    lastNumber_ = number;
    if (!listTextRead_)
        builder().appendGenerated(numbering.text(number));
}

void Reader::paragraphEnded()
{
    paragraphStarted_ = false;
    listTextRead_ = false;
}

void Reader::endParagraph()
{
    prepareBody();
    builder().endParagraph(toBlockFormat(state().paragraph));
    paragraphEnded();
}

// Outside a table, or once the tables are flattened, a cell ends with a tab.
void Reader::endCell(qint64 offset)
{
    prepareBody();
    if (inTable() && builder().endCell(toBlockFormat(state().paragraph), definedCells_)) {
        paragraphEnded();
        return;
    }
    character(u'\t', offset);
}

void Reader::endRow()
{
    rowOpen_ = false;
    if (builder().isInTable())
        builder().endRow();
    else if (builder().tablesFlattened())
        endParagraph();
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

const RtfFontTable::Font *Reader::font()
{
    return fonts_.font(state().character.font >= 0 ? state().character.font : defaultFont_);
}

// The code page of \'hh and plain bytes: the font's, or the document's for
// a font that names none.
int Reader::codePage()
{
    const RtfFontTable::Font *current = font();
    return current && current->codePage != 0 ? current->codePage : documentCodePage_;
}

SymbolSet Reader::symbolSet()
{
    const RtfFontTable::Font *current = font();
    return current ? current->symbols : SymbolSet::None;
}

} // namespace

bool isRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

RtfReadResult readRtf(QByteArrayView bytes, QTextDocument &document)
{
    return Reader(bytes, document).read(isRtf(bytes));
}
