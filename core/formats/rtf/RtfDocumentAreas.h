#pragma once

#include "core/formats/rtf/RtfDocumentBuilder.h"
#include "core/formats/rtf/RtfSourceMap.h"

#include <QTextDocument>

#include <array>
#include <memory>

class QTextBlockFormat;

// The parts of a document an RTF file keeps apart from its body.
enum class RtfArea { Body, Header, Footnotes, Endnotes, Footer };

// The builders of a document's parts, which the reader fills in the file's
// order: the body straight into the document, the other parts each into a
// document of its own. At the end they are put together once, in the order
// of RtfArea: headers above the body, notes and footers after it.
class RtfDocumentAreas {
public:
    explicit RtfDocumentAreas(QTextDocument &document);

    RtfDocumentBuilder &builder() { return *current_; }
    RtfArea area() const { return area_; }
    void enter(RtfArea area);

    // Closes the body with the format of its last paragraph.
    RtfSourceMap finish(const QTextBlockFormat &lastParagraph);

private:
    static constexpr int sideAreas = 4;

    struct Side {
        std::unique_ptr<QTextDocument> document;
        std::unique_ptr<RtfDocumentBuilder> builder;
    };

    Side &side(RtfArea area) { return sides_[int(area) - 1]; }

    QTextDocument &document_;
    RtfDocumentBuilder body_;
    std::array<Side, sideAreas> sides_;
    RtfDocumentBuilder *current_;
    RtfArea area_ = RtfArea::Body;
};
