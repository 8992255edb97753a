// The document's text: its bytes decoded by the font's code page, \u
// characters, symbols, and where each goes by the group's destination.
#include "core/formats/rtf/RtfDocumentReader.h"

// Raw text bytes of the current group go by its destination. Body and numbering text are decoded,
// and font table text builds names. Colour table text only closes entries, picture text is hex
// data, and text in numbering or skipped groups is dropped.
void RtfDocumentReader::handleText(QByteArrayView bytes, qint64 offset)
{
    RtfGroupState &group = state();
    // A \* marks only the word after it, so any text ends it.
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
            // Each ';' closes one colour entry; any other character here is ignored.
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

void RtfDocumentReader::handleBinary(const RtfToken &token)
{
    // Pending text is finished first, so bytes held before the binary data never join text after
    // it.
    endText();
    if (state().destination == RtfDestination::Picture)
        picture_->appendBinary(token.bytes);
}

// Bytes of text, plain or \'hh, in the current font's code page.
void RtfDocumentReader::decodeBytes(QByteArrayView bytes, qint64 offset)
{
    const RtfDestination destination = state().destination;
    if (destination == RtfDestination::FontTable) {
        decodeFontName(bytes, offset);
        return;
    }
    const bool toBody = destination == RtfDestination::Body;
    // Only body and numbering text are kept, and hidden text in either is dropped.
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
        // Body text in a font with no symbol set takes runs of bytes at once; in a symbol font
        // each byte may stand for another character.
        const qsizetype ascii = toBody && symbols == SymbolSet::None ? text_.asciiRun(bytes.sliced(i)) : 0;
        if (ascii > 0) {
            builder().appendAscii(bytes.sliced(i, ascii), offset + i);
            // Less one for the loop's ++i: a run of 5 at i = 2 leaves i at 6.
            i += ascii - 1;
        } else if (const char32_t symbol = symbolCharacter(symbols, uchar(bytes[i]))) {
            produceSymbol(symbol, offset + i);
        } else {
            // The decoder may hold a byte for the one that follows it and hand the text to sink
            // later.
            text_.byte(uchar(bytes[i]), offset + i, sink);
        }
    }
}

// A name runs up to a ';', which ends the font's entry.
void RtfDocumentReader::decodeFontName(QByteArrayView bytes, qint64 offset)
{
    text_.setCodePage(fonts_.entryCodePage() != 0 ? fonts_.entryCodePage() : properties_.codePage);
    const auto sink = [this](QStringView text, qint64) { fonts_.appendToName(text); };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Pending bytes go into the name before the entry closes; text after the ';' is dropped
        // until the next entry begins.
        if (bytes[i] == ';') {
            text_.finish(sink);
            fonts_.endFont();
        } else {
            text_.byte(uchar(bytes[i]), offset + i, sink);
        }
    }
}

void RtfDocumentReader::character(char16_t c, qint64 offset)
{
    text_.unicode(c, offset, [this](QStringView text, qint64 source) { produce(text, source); });
}

void RtfDocumentReader::unicodeCharacter(const RtfToken &token)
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
void RtfDocumentReader::endText()
{
    text_.finish([this](QStringView text, qint64 source) { produce(text, source); });
}

void RtfDocumentReader::produceSymbol(char32_t symbol, qint64 offset)
{
    // Pending text is flushed first so the symbol follows it in order; a symbol past U+FFFF
    // becomes a surrogate pair.
    endText();
    const char32_t characters[] = {symbol};
    produce(QString::fromUcs4(characters, 1), offset);
}

void RtfDocumentReader::produce(QStringView text, qint64 offset)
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

void RtfDocumentReader::appendToBody(QStringView text, qint64 offset)
{
    // A pair of surrogates is one character; any other text goes unit by unit, all at the same
    // source offset.
    if (text.size() == 2 && text[0].isHighSurrogate()) {
        builder().appendSurrogatePair(text[0].unicode(), text[1].unicode(), offset);
        return;
    }
    for (const QChar c : text)
        builder().appendCharacter(c.unicode(), offset);
}

// Before body content: the builder takes it with the group's format, in a
// table cell or not.
void RtfDocumentReader::prepareBody()
{
    const RtfCharacterProperties &character = state().character;
    // The format is only rebuilt when the group's character properties differ from those last
    // used.
    if (formatted_ != character) {
        builder().setCharFormat(formats_.formatOf(character, properties_.defaultFont, fonts_, colours_));
        formatted_ = character;
    }
    builder().placeContent(tableDepth(), row_);
    // The paragraph's number text comes before its first content, once per paragraph.
    if (!numbers_.started()) {
        const QString number = numbers_.start(state());
        if (!number.isEmpty())
            builder().appendGenerated(number);
    }
}
