#pragma once

#include "core/formats/rtf/RtfSourceMap.h"
#include "core/formats/rtf/RtfTableBuilder.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

class QSizeF;
class QTextBlockFormat;
class QTextDocument;

// Fills a QTextDocument with what the RTF reader produces, through one
// QTextCursor, and notes in a source map where each character came from:
// the tables of an RtfDocument, with the content of their cells.
//
// Characters of one format are gathered and inserted together. Characters
// that would break the document's structure (line ends, paragraph and
// frame marks) never get in: control characters other than the tab are
// dropped, and the marks become U+FFFD.
class RtfCursorBuilder {
public:
    // Headers and footers are shown quieter than the body: grey and smaller.
    enum class Style { Plain, Quiet };

    // Pictures go into `images`, named there as the document's image
    // formats name them; tables take cells from `tableBudget`.
    RtfCursorBuilder(QTextDocument &document, Style style, QHash<QString, QImage> &images,
                     RtfTableBudget &tableBudget);

    static QTextCharFormat quietFormat(const QTextCharFormat &format);
    // The format of the characters appended from now on.
    void setCharFormat(const QTextCharFormat &format);

    // Before content: the content is in a table `tableDepth` deep (0 for
    // none); `row` defines the outermost table's row.
    void placeContent(int tableDepth, const RtfRowDefinition &row);

    void appendCharacter(char16_t c, qint64 sourceOffset)
    {
        if (c < u' ' && c != u'\t')
            return;
        if (c == 0x2029 || c == 0xfdd0 || c == 0xfdd1)
            c = 0xfffd;
        if (pending_.isEmpty())
            startRun();
        sources_.add(pendingStart_ + int(pending_.size()), sourceOffset);
        pending_.append(QChar(c));
    }
    // Text the reader made, such as a list's number, from no place in the
    // file.
    void appendGenerated(QStringView text);
    // Two UTF-16 units of one character, read from one place.
    void appendSurrogatePair(char16_t high, char16_t low, qint64 sourceOffset);
    // In pixels.
    void appendImage(const QImage &image, QSizeF size, qint64 sourceOffset);

    // The paragraph's break goes in with what comes after it: a table opens
    // at the end of the paragraph before it, and the document's last break
    // is dropped.
    void endParagraph(const QTextBlockFormat &format);
    // Whether nothing came since the last paragraph break.
    bool atParagraphStart() const { return breakPending_ || (pending_.isEmpty() && cursor_.atBlockStart()); }
    // Ends the cell of the table `tableDepth` deep with the format of its
    // last paragraph; false when no such table is open, as the tables are
    // flattened or nested deeper than the builder takes.
    bool endCell(const QTextBlockFormat &format, int tableDepth, const RtfRowDefinition &row);
    bool endRow(int tableDepth) { return tables_.endRow(tableDepth); }
    bool tablesFlattened() const { return tables_.isFlattened(); }

    // What comes next goes into this builder after something went into
    // another.
    void resume() { sources_.breakRun(); }

    // Gives the last paragraph its format and closes any table.
    void close(const QTextBlockFormat &lastParagraph);
    // Until then the document is in an edit block, with undo off.
    RtfSourceMap finish();

private:
    void startRun();
    void insertPendingBreak();
    void flush();

    QTextDocument &document_;
    QHash<QString, QImage> &images_;
    Style style_ = Style::Plain;
    QTextCursor cursor_;
    QTextCharFormat format_;
    QString pending_;
    int pendingStart_ = 0; // the document position of pending_'s first character
    bool breakPending_ = false;
    QTextCharFormat breakFormat_; // of the paragraph's end, which gives an empty paragraph its height
    RtfSourceMap sources_;
    RtfTableBuilder tables_;
    bool undoWasEnabled_;
};
