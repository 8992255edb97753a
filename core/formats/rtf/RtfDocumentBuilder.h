#pragma once

#include "core/formats/rtf/RtfCursorBuilder.h"
#include "core/formats/rtf/RtfDocument.h"
#include "core/formats/rtf/RtfSourceMap.h"
#include "core/formats/rtf/RtfTableBuilder.h"

#include <QString>

#include <memory>
#include <vector>

class QImage;
class QSizeF;
class QTextBlockFormat;

// Builds one part of an RtfDocument (its body, or its headers, notes...)
// from what the RTF reader produces, and notes in a source map where each
// character came from. Positions count from the part's start.
//
// Paragraphs go into the compact form; a table, from the content that
// opens it to the first content outside it, goes through an
// RtfCursorBuilder into a QTextDocument of its own.
//
// Characters that would break the document's structure never get in:
// control characters other than the tab are dropped, and paragraph and
// frame marks become U+FFFD.
class RtfDocumentBuilder {
public:
    using Style = RtfCursorBuilder::Style;

    // Writes into `content`, which belongs to `document` or is put into it
    // later; tables, images and formats go into `document` straight away.
    RtfDocumentBuilder(RtfDocument &document, RtfDocument::Content &content, Style style, RtfTableBudget &tableBudget);
    ~RtfDocumentBuilder();

    // Makes room for what a file of `bytes` bytes may hold: no more
    // characters than bytes, and far fewer runs. What is never filled takes
    // address space only.
    void reserveFor(qint64 bytes);

    // The format of the characters appended from now on: one of the
    // document's character formats.
    void setCharFormat(int format);

    // Before content: the content is in a table `tableDepth` deep (0 for
    // none); `row` defines the outermost table's row.
    void placeContent(int tableDepth, const RtfRowDefinition &row);

    void appendCharacter(char16_t c, qint64 sourceOffset)
    {
        if (table_) {
            table_->appendCharacter(c, sourceOffset);
            return;
        }
        if (c < u' ' && c != u'\t')
            return;
        if (c == 0x2029 || c == 0xfdd0 || c == 0xfdd1)
            c = 0xfffd;
        startContent();
        sources_.add(paragraphPosition(), sourceOffset);
        content_.text.append(QChar(c));
        ++paragraph().textLength;
    }
    // Printable ASCII read from one byte each, from `sourceOffset` on.
    void appendAscii(QByteArrayView text, qint64 sourceOffset);
    // Text the reader made, such as a list's number, from no place in the
    // file.
    void appendGenerated(QStringView text);
    // Two UTF-16 units of one character, read from one place.
    void appendSurrogatePair(char16_t high, char16_t low, qint64 sourceOffset);
    // In pixels.
    void appendImage(const QImage &image, QSizeF size, qint64 sourceOffset);

    // The paragraph's break goes in with what comes after it: a table
    // takes the place of the break before it, and the document's last
    // break is its end.
    void endParagraph(const QTextBlockFormat &format);
    // Whether nothing came since the last paragraph break.
    bool atParagraphStart() const;
    // Ends the cell of the table `tableDepth` deep with the format of its
    // last paragraph; false when no such table is open.
    bool endCell(const QTextBlockFormat &format, int tableDepth, const RtfRowDefinition &row);
    bool endRow(int tableDepth) { return table_ && table_->endRow(tableDepth); }
    bool tablesFlattened() const { return tableBudget_.flattened; }

    // What comes next goes into this builder after something went into
    // another.
    void resume();

    // Gives the last paragraph its format and closes any table. After it,
    // the part's items end with a paragraph.
    void close(const QTextBlockFormat &lastParagraph);
    RtfSourceMap finish() { return std::move(sources_); }

private:
    RtfDocument::Item &paragraph() { return content_.items.back(); }
    int paragraphPosition() { return paragraph().position + paragraph().textLength; }
    void startContent();
    void startParagraph(int charFormat);
    void openTable();
    void closeTable();
    int blockFormatIndex(const QTextBlockFormat &format);
    int shownFormat(int format);

    RtfDocument &document_;
    RtfDocument::Content &content_;
    Style style_;
    RtfTableBudget &tableBudget_;
    RtfSourceMap sources_;
    int format_ = 0;
    bool breakPending_ = false;
    int breakFormat_ = 0; // the format at the paragraph's end, which sizes an empty one after it
    std::vector<int> quietFormats_; // the grey and smaller form of each format, when made
    // The table being read, into a QTextDocument of the document's.
    std::unique_ptr<RtfCursorBuilder> table_;
    QTextDocument *tableDocument_ = nullptr;
};
