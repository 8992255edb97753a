/*
 * Characters of one format are gathered in pending_ and go into the document with a single
 * insertText once the format changes or something else must go in: a picture, a paragraph or cell
 * end, or a table. That is why those steps start with flush(). A paragraph break is only marked
 * pending, together with the character format at its end, and is inserted with whatever comes
 * next; a table therefore opens at the end of the paragraph before it, and the document's last
 * break never goes in. The constructor turns undo off and opens an edit block; finish() closes it,
 * restores undo and completes the source map.
 */
#include "core/formats/rtf/RtfCursorBuilder.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>

namespace {

// Quiet text is drawn with this value on each of red, green and blue, at this share of its point
// size: 12 pt becomes 10.2 pt.
constexpr int quietGrey = 0x70;
constexpr qreal quietScale = 0.85;

} // namespace

// Outside an edit block, QTextCursor lays out the block after each insertion
// to place itself, and every change goes on the undo stack; a document read
// from a file needs neither.
RtfCursorBuilder::RtfCursorBuilder(QTextDocument &document, Style style, QHash<QString, QImage> &images,
                                   RtfTableBudget &tableBudget)
    : document_(document)
    , images_(images)
    , style_(style)
    , cursor_(&document)
    , tables_(tableBudget)
    , undoWasEnabled_(document.isUndoRedoEnabled())
{
    document.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
}

QTextCharFormat RtfCursorBuilder::quietFormat(const QTextCharFormat &format)
{
    QTextCharFormat quiet = format;
    quiet.setForeground(QColor(quietGrey, quietGrey, quietGrey));
    quiet.setFontPointSize(format.fontPointSize() * quietScale);
    return quiet;
}

void RtfCursorBuilder::setCharFormat(const QTextCharFormat &format)
{
    flush();
    // Text gathered so far goes in first, so it keeps the format it was appended with.
    format_ = style_ == Style::Quiet ? quietFormat(format) : format;
}

// A table opens at the end of the paragraph before it, also in a cell.
void RtfCursorBuilder::placeContent(int tableDepth, const RtfRowDefinition &row)
{
    if (tableDepth > 0 && !tables_.isFlattened()) {
        if (tables_.needsPlacing(tableDepth)) {
            flush();
            // Inside an open table, when no new table opens here, the break pending from before
            // goes in first; when a table opens, the break is dropped, as the table takes the
            // place of the previous paragraph's end.
            if (tables_.isOpen() && !tables_.opensTable(tableDepth))
                insertPendingBreak();
            breakPending_ = false;
            tables_.place(cursor_, tableDepth, row);
        }
    } else if (tables_.isOpen()) {
        flush();
        tables_.close(cursor_);
    }
}

void RtfCursorBuilder::appendGenerated(QStringView text)
{
    // Generated text adds no source entries, but it shifts pendingStart_ + pending_.size() for the
    // characters appended after it.
    if (pending_.isEmpty())
        startRun();
    pending_.append(text);
}

void RtfCursorBuilder::appendSurrogatePair(char16_t high, char16_t low, qint64 sourceOffset)
{
    // The high unit gets the source entry and any pending break; the low unit only follows it.
    appendCharacter(high, sourceOffset);
    pending_.append(QChar(low));
}

void RtfCursorBuilder::appendImage(const QImage &image, QSizeF size, qint64 sourceOffset)
{
    flush();
    insertPendingBreak();
    // Numbered by how many images the hash already holds: the first picture is rtf-picture:1.
    const QString name = QStringLiteral("rtf-picture:%1").arg(images_.size() + 1);
    images_.insert(name, image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    // The image takes one position, mapped to its offset in the file.
    sources_.add(cursor_.position(), sourceOffset);
    cursor_.insertImage(format);
}

void RtfCursorBuilder::endParagraph(const QTextBlockFormat &format)
{
    flush();
    insertPendingBreak();
    // The cursor is still in the paragraph that just ended, so it takes its format now; the block
    // inserted later starts with a default one.
    cursor_.setBlockFormat(format);
    breakPending_ = true;
    breakFormat_ = format_;
}

bool RtfCursorBuilder::endCell(const QTextBlockFormat &format, int tableDepth, const RtfRowDefinition &row)
{
    placeContent(tableDepth, row);
    // No table at that depth is open, so nothing is inserted and the caller deals with the cell
    // end.
    if (!tables_.endCell(tableDepth))
        return false;
    flush();
    insertPendingBreak();
    cursor_.setBlockFormat(format);
    return true;
}

void RtfCursorBuilder::close(const QTextBlockFormat &lastParagraph)
{
    flush();
    // With a break pending, the last block already got its format in endParagraph; otherwise the
    // text since the last break is the last paragraph.
    if (!breakPending_)
        cursor_.setBlockFormat(lastParagraph);
    if (tables_.isOpen())
        tables_.close(cursor_);
}

RtfSourceMap RtfCursorBuilder::finish()
{
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoWasEnabled_);
    // characterCount() includes the final paragraph separator, which no character of the file
    // stands for.
    sources_.finish(document_.characterCount() - 1);
    return std::move(sources_);
}

void RtfCursorBuilder::startRun()
{
    insertPendingBreak();
    // Set after the break goes in, so the break's position is not taken as the run's first
    // character.
    pendingStart_ = cursor_.position();
}

// The new block gets its own format when it ends.
void RtfCursorBuilder::insertPendingBreak()
{
    if (!breakPending_)
        return;
    breakPending_ = false;
    cursor_.insertBlock(QTextBlockFormat(), breakFormat_);
}

void RtfCursorBuilder::flush()
{
    if (pending_.isEmpty())
        return;
    cursor_.insertText(pending_, format_);
    pending_.resize(0);
}
