#pragma once

// Reading RTF in the tests: the document a file gives, its text and formats
// in a form easy to compare, and files that hold many constructs at once.
#include "core/formats/rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <memory>

struct Read {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    RtfReadResult result;
};

// The whole document in one QTextDocument, as the reader's compact one
// gives it.
inline Read read(QByteArrayView rtf)
{
    Read read;
    read.result = readRtf(rtf);
    read.result.document.render(*read.document);
    return read;
}

// The document's characters by position: paragraph breaks as '\n', the
// marks that open and close table cells as '|'.
inline QString shownText(const QTextDocument &document)
{
    QString text = document.toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator)
            c = u'\n';
        else if (c == QChar(0xfdd0) || c == QChar(0xfdd1))
            c = u'|';
    }
    return text;
}

// The format of the first character of the first `word` in the document.
inline QTextCharFormat formatOf(const QTextDocument &document, const QString &word)
{
    const qsizetype position = shownText(document).indexOf(word);
    if (position < 0)
        qFatal("no %s in the document", qPrintable(word));
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(int(position) + 1);
    return cursor.charFormat();
}

// What a character format sets, in a fixed order.
inline QString describe(const QTextCharFormat &format)
{
    QStringList parts;
    if (format.fontWeight() >= QFont::Bold)
        parts << "bold";
    if (format.fontItalic())
        parts << "italic";
    if (format.fontUnderline())
        parts << "underline";
    if (format.fontStrikeOut())
        parts << "strike";
    if (format.fontCapitalization() == QFont::AllUppercase)
        parts << "caps";
    if (format.fontCapitalization() == QFont::SmallCaps)
        parts << "small-caps";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << "super";
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << "sub";
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        parts << families.join(',');
    parts << QString::number(format.fontPointSize()) + "pt";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        parts << "on " + format.foreground().color().name();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        parts << "over " + format.background().color().name();
    return parts.join(' ');
}

inline QString describe(const QTextBlockFormat &format)
{
    QStringList parts;
    if (format.alignment() & Qt::AlignRight)
        parts << "right";
    if (format.alignment() & Qt::AlignHCenter)
        parts << "centre";
    if (format.alignment() & Qt::AlignJustify)
        parts << "justify";
    const auto add = [&](const char *name, qreal value) {
        if (value != 0)
            parts << QString("%1 %2").arg(name).arg(value);
    };
    add("left", format.leftMargin());
    add("right", format.rightMargin());
    add("indent", format.textIndent());
    add("top", format.topMargin());
    add("bottom", format.bottomMargin());
    return parts.join(' ');
}

// The document's tables in the order they start, tables inside cells
// after the table around them.
inline QList<QTextTable *> tablesOf(const QTextDocument &document)
{
    QList<QTextTable *> result;
    QList<QTextFrame *> frames{document.rootFrame()};
    for (qsizetype next = 0; next < frames.size(); ++next) {
        for (QTextFrame *frame : frames[next]->childFrames()) {
            frames.append(frame);
            if (auto *table = qobject_cast<QTextTable *>(frame))
                result.append(table);
        }
    }
    std::sort(result.begin(), result.end(),
              [](const QTextTable *a, const QTextTable *b) { return a->firstPosition() < b->firstPosition(); });
    return result;
}

// Cells as "a|b;c|d", a paragraph break inside a cell as '/', the marks of
// a table inside a cell as '|'. A place a merged cell covers shows '<' when
// the cell starts further left, '^' when it starts higher up.
inline QString cellTexts(const QTextTable &table)
{
    QStringList rows;
    for (int row = 0; row < table.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column) {
                cells << QString(QChar(cell.row() == row ? u'<' : u'^'));
                continue;
            }
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText().replace(QChar::ParagraphSeparator, u'/');
            cells << text.replace(QChar(0xfdd0), u'|').replace(QChar(0xfdd1), u'|');
        }
        rows << cells.join('|');
    }
    return rows.join(';');
}

// The column widths a table asks for, in pixels; '*' for a column that
// takes what its text needs.
inline QString columnWidths(const QTextTable &table)
{
    QStringList widths;
    for (const QTextLength &width : table.format().columnWidthConstraints()) {
        widths << (width.type() == QTextLength::FixedLength ? QString::number(width.rawValue(), 'g', 4)
                                                            : QStringLiteral("*"));
    }
    return widths.join(' ');
}

inline QByteArray imageBytes(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

inline QImage redImage()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

inline QByteArray pngHex()
{
    return imageBytes(redImage(), "PNG").toHex();
}

// A file that holds most of what the reader knows, for the tests that
// damage it.
inline QByteArray richFile()
{
    return R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Times;}{\f1\fcharset128 Mincho;}}
{\colortbl;\red255\green0\blue0;}{\info{\title T}}
\pard\qc\li300 Hello {\b\cf1 bold} caf\'e9 \u8364?\u-10179?\u-8704?\par
{\f1 \'82\'a0\'83A}{\*\unknown x}{\field{\*\fldinst X}{\fldrslt shown}}\line\tab\emdash
\trowd\cellx1000\cellx2000\intbl A1\cell B1\cell\row\pard
{\pict\pngblip\picwgoal60 )"
        + pngHex() + R"(}{\pict\wmetafile8 0102}\bin3 abcend}
)";
}

// Characters from every kind of source, for the source map.
inline const QByteArray sourceMapFile =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\generator skipped}\pard Hello \b world\b0  caf\'e9 na\u239?ve\par
{\*\comment hidden}next \u-10179?\u-8704? end\par
\trowd\cellx1000\cellx2000\intbl A1\cell B1\cell\row\pard last})";
