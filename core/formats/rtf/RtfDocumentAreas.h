#pragma once

#include "core/formats/rtf/RtfDocument.h"
#include "core/formats/rtf/RtfDocumentBuilder.h"
#include "core/formats/rtf/RtfTableBuilder.h"

#include <array>
#include <memory>
#include <optional>

class QTextBlockFormat;

// The parts of a document an RTF file keeps apart from its body.
enum class RtfArea { Body, Header, Footnotes, Endnotes, Footer };

// The builders of a document's parts, which the reader fills in the file's
// order, each part apart. At the end they are put together once, in the
// order of RtfArea: headers above the body, notes and footers after it.
class RtfDocumentAreas {
public:
    // `sizeHint`: the size of the file, for the body's room.
    RtfDocumentAreas(RtfDocument &document, qint64 sizeHint);
    ~RtfDocumentAreas();

    RtfDocumentBuilder &builder() { return *current_; }
    RtfArea area() const { return area_; }
    void enter(RtfArea area);

    // Closes the body with the format of its last paragraph and puts the
    // parts into the document.
    void finish(const QTextBlockFormat &lastParagraph);

private:
    static constexpr int areas = 5;

    struct Part {
        RtfDocument::Content content;
        std::unique_ptr<RtfDocumentBuilder> builder;
    };

    std::optional<int> appendPart(Part &part, RtfDocument::Content &whole, int area);

    RtfDocument &document_;
    RtfTableBudget tableBudget_ = RtfTableBuilder::documentBudget();
    std::array<Part, areas> parts_;
    RtfDocumentBuilder *current_;
    RtfArea area_ = RtfArea::Body;
};
