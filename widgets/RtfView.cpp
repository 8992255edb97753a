#include "widgets/RtfView.h"

#include "core/formats/rtf/RtfReader.h"
#include "core/text/TextDecoding.h"
#include "widgets/LazyDocumentLayout.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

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
    // Set before the view shows it, so the layout of the whole document
    // QTextEdit would make otherwise is never made.
    auto *layout = new LazyDocumentLayout(document);
    document->setDocumentLayout(layout);
    connect(layout, &LazyDocumentLayout::itemResized, this, &RtfView::keepTopInPlace);
    countPairs(*document);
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

void RtfView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    paintedTop_ = verticalScrollBar()->value();
}

// Scrolled up by less than a screen, the items that come into view above
// what was shown get their real heights and would push it down; the view
// follows them once the document's new size is known.
void RtfView::keepTopInPlace(qreal top, qreal change)
{
    const int value = verticalScrollBar()->value();
    const bool scrolledUpALittle = value < paintedTop_ && paintedTop_ - value <= viewport()->height();
    // Tops below items that grew already are that much further down.
    if (!scrolledUpALittle || top - shift_ >= paintedTop_)
        return;
    if (shift_ == 0) {
        QTimer::singleShot(0, this, [this] {
            QScrollBar *bar = verticalScrollBar();
            const int whole = int(std::lround(shift_));
            bar->setValue(bar->value() + whole);
            shift_ = 0;
        });
    }
    shift_ += change;
}

void RtfView::countPairs(const QTextDocument &document)
{
    pairs_.clear();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype unit = 0; unit + 1 < text.size(); ++unit) {
            if (text[unit].isHighSurrogate() && text[unit + 1].isLowSurrogate())
                pairs_.add(block.position() + unit++);
        }
    }
}

// The document position after `characters` characters of its text, as far
// as the text goes.
int RtfView::positionOf(qint64 characters) const
{
    return int(std::min<qint64>(pairs_.positionAfter(characters), document()->characterCount()));
}

qint64 RtfView::charactersBefore(int position) const
{
    return pairs_.charactersBefore(std::min(position, document()->characterCount()));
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
