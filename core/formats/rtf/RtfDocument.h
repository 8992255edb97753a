#pragma once

#include "core/formats/rtf/RtfSourceMap.h"
#include "core/text/SurrogatePairs.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <memory>
#include <vector>

class QTextDocument;

// A document read from RTF, kept compact: the text of its paragraphs in one
// string with runs of formats, each table (with the paragraphs in its
// cells) as a QTextDocument of its own. A QTextDocument of the whole would
// take many times the file's size and seconds to fill; this takes about
// the text's size, and any item is made into a QTextDocument when it is
// shown.
//
// Positions count as they would in one QTextDocument holding the whole
// document (render() makes it): every character, a paragraph's break and
// every mark of a table's structure take one, so the caret, the selection
// and the source map use the same numbers whether an item is shown alone
// or the whole is.
//
// The items are the document's paragraphs and tables, top to bottom. A
// paragraph right before a table ends where the table starts, without a
// break of its own; after a table comes a paragraph, empty if nothing else.
class RtfDocument {
public:
    RtfDocument();
    RtfDocument(RtfDocument &&) noexcept;
    RtfDocument &operator=(RtfDocument &&) noexcept;
    ~RtfDocument();

    qsizetype itemCount() const { return qsizetype(content_.items.size()); }
    int itemPosition(qsizetype item) const { return content_.items[item].position; }
    // The positions the item takes, its break included.
    int itemLength(qsizetype item) const { return content_.items[item].length; }
    bool isTable(qsizetype item) const { return content_.items[item].table >= 0; }
    // The paragraph's format, or a table's empty one.
    const QTextBlockFormat &blockFormat(qsizetype item) const;
    // The characters of a paragraph (its length estimates its height).
    int textLength(qsizetype item) const { return content_.items[item].textLength; }
    // The item that holds `position`: the last one for the end.
    qsizetype itemAt(int position) const;
    // One more than the last position, as QTextDocument counts.
    int characterCount() const;

    // Fills the empty `document` with a paragraph at position 0, and the
    // images it shows.
    void renderParagraph(qsizetype item, QTextDocument &document) const;
    // A table's own document: position 0 holds the mark that opens the
    // table, after an empty paragraph that stands for the one before it.
    // Shown as it is, not copied, so its layout is the caller's to set;
    // its images come from provideImages().
    QTextDocument &table(qsizetype item) const;
    // Gives `document` all the images of this one.
    void provideImages(QTextDocument &document) const;
    // Fills the empty `document` with the whole document.
    void render(QTextDocument &document) const;

    // As QTextDocument::toPlainText() gives it: breaks and table marks as
    // line ends, no-break spaces as spaces.
    QString plainText() const;
    // The same for positions `from` to `to`.
    QString plainText(int from, int to) const;

    const RtfSourceMap &sources() const { return sources_; }
    const SurrogatePairs &surrogatePairs() const { return pairs_; }

    struct Item {
        int position = 0;
        int length = 0;
        int textStart = 0; // in the text
        int textLength = 0;
        int firstRun = 0; // in the runs: those from here that start before the text's end
        int blockFormat = 0;
        int charFormat = 0; // of the break before the paragraph, which sizes an empty one
        int table = -1;
    };
    // From text[textStart] on, characters have the format `format`.
    struct Run {
        int textStart;
        int format;
    };
    // QLists, which grow in place where std::vector would copy: a long
    // document has millions of runs.
    struct Content {
        QString text;
        QList<Run> runs;
        QList<Item> items;
    };

    // What the builder and the reader fill.
    int addCharFormat(const QTextCharFormat &format);
    const QTextCharFormat &charFormat(int format) const { return formats_[format]; }
    // The images of the document, by the names its image formats give.
    QHash<QString, QImage> &images() { return images_; }

private:
    friend class RtfDocumentBuilder;
    friend class RtfDocumentAreas;

    void finish(RtfSourceMap sources);
    const QTextDocument &tableDocument(const Item &item) const { return *tables_[size_t(item.table)]; }
    void insertParagraph(const Item &item, class QTextCursor &cursor) const;
    void appendPlainText(const Item &item, int from, int to, QString &text) const;

    Content content_;
    QList<QTextCharFormat> formats_;
    QList<QTextBlockFormat> blockFormats_;
    std::vector<std::unique_ptr<QTextDocument>> tables_;
    QHash<QString, QImage> images_;
    RtfSourceMap sources_;
    SurrogatePairs pairs_;
};
