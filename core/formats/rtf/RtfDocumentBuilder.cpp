#include "core/formats/rtf/RtfDocumentBuilder.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

constexpr int quietGrey = 0x70;
constexpr qreal quietScale = 0.85;

} // namespace

// Outside an edit block, QTextCursor lays out the block after each insertion
// to place itself, and every change goes on the undo stack; a document read
// from a file needs neither.
RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &document)
    : RtfDocumentBuilder(document, Style::Plain, document, u"body")
{
}

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &document, Style style, QTextDocument &resources, QStringView part)
    : document_(document)
    , resources_(resources)
    , pictureNames_(QStringLiteral("rtf-picture:%1:").arg(part))
    , style_(style)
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
    if (style_ == Style::Quiet) {
        format_.setForeground(QColor(quietGrey, quietGrey, quietGrey));
        format_.setFontPointSize(format.fontPointSize() * quietScale);
    }
}

// A table opens at the end of the paragraph before it, also in a cell.
void RtfDocumentBuilder::placeContent(int tableDepth, const RtfRowDefinition &row)
{
    if (tableDepth > 0 && !tables_.isFlattened()) {
        if (tables_.needsPlacing(tableDepth)) {
            flush();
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

void RtfDocumentBuilder::appendGenerated(QStringView text)
{
    if (pending_.isEmpty())
        startRun();
    pending_.append(text);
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
    const QString name = pictureNames_ + QString::number(++pictures_);
    resources_.addResource(QTextDocument::ImageResource, QUrl(name), image);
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

bool RtfDocumentBuilder::endCell(const QTextBlockFormat &format, int tableDepth, const RtfRowDefinition &row)
{
    placeContent(tableDepth, row);
    if (!tables_.endCell(tableDepth))
        return false;
    flush();
    insertPendingBreak();
    cursor_.setBlockFormat(format);
    return true;
}

void RtfDocumentBuilder::close(const QTextBlockFormat &lastParagraph)
{
    flush();
    if (!breakPending_)
        cursor_.setBlockFormat(lastParagraph);
    if (tables_.isOpen())
        tables_.close(cursor_);
}

// An empty paragraph at the place takes the part's first or last one: the
// one the document starts with before a table, or the document's only one.
int RtfDocumentBuilder::insertPart(const QTextDocument &part, bool atStart)
{
    cursor_.movePosition(atStart ? QTextCursor::Start : QTextCursor::End);
    if (cursor_.block().length() > 1) {
        cursor_.insertBlock();
        if (atStart) {
            cursor_.setPosition(0);
            cursor_.setBlockFormat(QTextBlockFormat());
        }
    }
    const int position = cursor_.position();
    cursor_.insertFragment(QTextDocumentFragment(&part));
    return position;
}

RtfSourceMap RtfDocumentBuilder::finish()
{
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
