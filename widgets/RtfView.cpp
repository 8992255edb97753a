#include "widgets/RtfView.h"

#include "core/formats/rtf/RtfReader.h"
#include "core/text/CodePoints.h"
#include "core/text/TextDecoding.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

RtfView::RtfView(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, and still with a caret the keys move.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
}

void RtfView::load(const QByteArray &bytes)
{
    bytes_ = bytes;
    auto *document = new QTextDocument(this);
    document->setDefaultFont(font());
    sources_ = readRtf(bytes, *document).sources;
    // The view deletes a document it made itself; one of ours goes here.
    const QPointer<QTextDocument> previous = this->document();
    setDocument(document);
    if (previous && previous->parent() == this)
        delete previous;
    selectPositions(0, 0);
}

qint64 RtfView::selectionStart() const
{
    return charactersBefore(textCursor().selectionStart());
}

qint64 RtfView::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return charactersBefore(cursor.selectionEnd()) - charactersBefore(cursor.selectionStart());
}

void RtfView::setSelection(qint64 start, qint64 length)
{
    selectPositions(positionOf(start), positionOf(start + length));
}

void RtfView::showFilePosition(qint64 position)
{
    const int shown = sources_.documentPositionAt(utf8ByteOffset(bytes_, position));
    selectPositions(shown, shown);
}

void RtfView::setWrapWidth(int pixels)
{
    setLineWrapMode(pixels > 0 ? QTextEdit::FixedPixelWidth : QTextEdit::WidgetWidth);
    if (pixels > 0)
        setLineWrapColumnOrWidth(pixels);
}

// The document position after `characters` characters of its text, as far
// as the text goes.
int RtfView::positionOf(qint64 characters) const
{
    const QString text = document()->toRawText();
    qsizetype unit = 0;
    for (qint64 counted = 0; counted < characters && unit < text.size(); ++counted)
        unit += codePointAt(text, unit).units;
    return int(unit);
}

qint64 RtfView::charactersBefore(int position) const
{
    const QString text = document()->toRawText();
    qint64 characters = 0;
    forEachCharacter(QStringView(text).first(std::min<qsizetype>(position, text.size())),
                     [&characters](char32_t) { ++characters; });
    return characters;
}

void RtfView::selectPositions(int anchor, int position)
{
    QTextCursor cursor(document());
    const int end = document()->characterCount() - 1;
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}
