#pragma once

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

// Reads one RTF document, token after token, into an RtfDocument: the group
// states, the destinations, the control words and, in
// RtfDocumentReaderText.cpp, the text and where it goes.
class RtfDocumentReader {
public:
    RtfDocumentReader(RtfTokenizer tokenizer, RtfDocument &document, qint64 sizeHint)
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
