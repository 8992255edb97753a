#include "core/formats/rtf/RtfDocumentBuilder.h"

#include <QImage>
#include <QSizeF>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

// Outside an edit block, QTextCursor lays out the block after each insertion
// to place itself, and every change goes on the undo stack; a document read
// from a file needs neither.
RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &document)
    : document_(document)
    , cursor_(&document)
    , undoWasEnabled_(document.isUndoRedoEnabled())
{
    document.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
}

void RtfDocumentBuilder::setCharFormat(const QTextCharFormat &format)
{
    flush();
    format_ = format;
}

void RtfDocumentBuilder::placeContent(bool inTable, int columns)
{
    if (inTable && !tables_.isFlattened()) {
        if (tables_.needsPlacing()) {
            flush();
            if (tables_.isOpen())
                insertPendingBreak();
            breakPending_ = false;
            tables_.place(cursor_, columns);
        }
    } else if (tables_.isOpen()) {
        flush();
        tables_.close(cursor_);
    }
}

void RtfDocumentBuilder::appendSurrogatePair(char16_t high, char16_t low, qint64 sourceOffset)
{
    appendCharacter(high, sourceOffset);
    pending_.append(QChar(low));
}

void RtfDocumentBuilder::appendImage(const QImage &image, QSizeF size, qint64 sourceOffset)
{
    flush();
    insertPendingBreak();
    const QString name = QStringLiteral("rtf-picture:%1").arg(++pictures_);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    sources_.add(cursor_.position(), sourceOffset);
    cursor_.insertImage(format);
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat &format)
{
    flush();
    insertPendingBreak();
    cursor_.setBlockFormat(format);
    breakPending_ = true;
    breakFormat_ = format_;
}

bool RtfDocumentBuilder::endCell(const QTextBlockFormat &format, int columns)
{
    placeContent(true, columns);
    if (!tables_.isOpen())
        return false;
    flush();
    insertPendingBreak();
    cursor_.setBlockFormat(format);
    tables_.endCell();
    return true;
}

void RtfDocumentBuilder::endRow()
{
    tables_.endRow();
}

RtfSourceMap RtfDocumentBuilder::finish(const QTextBlockFormat &lastParagraph)
{
    flush();
    if (!breakPending_)
        cursor_.setBlockFormat(lastParagraph);
    if (tables_.isOpen())
        tables_.close(cursor_);
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoWasEnabled_);
    sources_.finish(document_.characterCount() - 1);
    return std::move(sources_);
}

void RtfDocumentBuilder::startRun()
{
    insertPendingBreak();
    pendingStart_ = cursor_.position();
}

// The new block gets its own format when it ends.
void RtfDocumentBuilder::insertPendingBreak()
{
    if (!breakPending_)
        return;
    breakPending_ = false;
    cursor_.insertBlock(QTextBlockFormat(), breakFormat_);
}

void RtfDocumentBuilder::flush()
{
    if (pending_.isEmpty())
        return;
    cursor_.insertText(pending_, format_);
    pending_.resize(0);
}
