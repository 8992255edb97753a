#pragma once

#include "core/formats/rtf/RtfDocument.h"
#include "core/formats/rtf/RtfTokenizer.h"
#include "core/text/Utf8ByteOffsets.h"
#include "widgets/RtfItemLayout.h"
#include "widgets/SelectableTextArea.h"

#include <QAbstractTextDocumentLayout>

#include <memory>
#include <optional>

class QTextCursor;

// Shows an RTF file with its formatting, read-only, whatever its size:
// the document is kept compact (RtfDocument) and only the items on the
// screen are laid out (RtfItemLayout).
//
// The caret and the selection are positions of the document, as one
// QTextDocument of the whole would number them; outside, they count
// characters (code points) of the document's text, as the plain-text view
// counts them. The view can also put the caret on what was read from a
// given place in the file.
class RtfView : public SelectableTextArea {
    Q_OBJECT
public:
    explicit RtfView(QWidget *parent = nullptr);
    ~RtfView() override;

    // Shows the document read from RTF, from its start: all of `bytes`, or
    // what `read` gives chunk by chunk, of `size` bytes if known.
    void load(const QByteArray &bytes);
    void load(const RtfTokenizer::ChunkReader &read, qint64 size = 0);
    // Shows an empty document.
    void clear() { load(QByteArray()); }
    const RtfDocument &document() const { return *document_; }

    // Selects from `start` to `start + length` (the caret there), within the
    // text, and scrolls the caret into view. The caret is shown from then
    // on, even while the view has no focus.
    void setSelection(qint64 start, qint64 length);
    // The caret on the first character read from character `position` of
    // the file or after it, the file read as the search reads it.
    void showFilePosition(qint64 position);
    QString toPlainText() const { return document_->plainText(); }

    // 0: lines wrap at the view's edge; otherwise at that many pixels.
    void setWrapWidth(int pixels);

    // In the viewport; empty while the caret is off the screen.
    QRect caretRect() { return caretRectAt(caretPosition()); }
    QRect caretRectAt(qint64 position) override;
    std::pair<qint64, qint64> rowAround(qint64 position) override;
    std::pair<qint64, qint64> paragraphAround(qint64 position) override;
    const RtfItemLayout &itemLayout() const { return layout_; }

    qint64 positionAt(QPointF point) override;
    qint64 endPosition() const override { return document_->characterCount() - 1; }
    QString textBetween(qint64 from, qint64 to) const override { return document_->plainText(int(from), int(to)); }
    qint64 charactersBefore(qint64 position) const override;
    qint64 positionAfter(qint64 characters) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    qint64 caretTarget(CaretMove move) override;
    qreal caretX() override { return caretRectInContent(caret()).x(); }
    void ensureCaretVisible() override;
    void relayout() override;
    void revealCaretLine() override;
    std::pair<qint64, qint64> wordAt(qint64 position) override;
    // Its plain text, made when first searched by F3 or the find bar.
    PlainTextDocument searchedText() const override;
    // Found in the text of the items on the screen alone, so that marking
    // them never copies a large document's whole text.
    std::vector<qint64> occurrencesOnScreen(qint64 from, qint64 to) override;

private:
    // The top of the screen: `offset` pixels into the box of `item`. Items
    // above it getting their real heights leave it where it is.
    struct Anchor {
        qsizetype item = 0;
        qreal offset = 0;
    };

    int textWidth() const;
    qreal textLeft() const;
    qreal screenTop() const { return layout_.top(top_.item) + top_.offset; }
    void updateScrollBars();
    void scrollTo(qreal y);
    void moveTopBy(qreal pixels);
    void drawItem(QPainter &painter, qsizetype item, qreal boxTop, const QRect &exposed,
                  const std::vector<qint64> &marks);
    // The occurrences of the text sought among `marks` that meet `item`,
    // for drawing it.
    QList<QAbstractTextDocumentLayout::Selection> itemMarks(qsizetype item, QTextDocument &shown,
                                                            const std::vector<qint64> &marks);
    void remeasureTable(qsizetype item);

    int lastPosition() const { return int(endPosition()); }
    int caret() const { return int(caretPosition()); }
    qsizetype caretItem(int position) const;
    QTextCursor itemCursor(qsizetype item, int position);
    QRectF caretRectInContent(int position);
    QRectF paragraphRectInContent(int position);
    int positionAtContent(QPointF point);

    int characterMoveTarget(bool forward);
    int firstCaretPosition(qsizetype item);
    int lastCaretPosition(qsizetype item);
    int lineMoveTarget(int direction, qreal distance);

    std::unique_ptr<RtfDocument> document_;
    RtfItemLayout layout_;
    // Where the characters of the file start, as the search counts them.
    Utf8ByteOffsets byteOffsets_;
    Anchor top_;
    bool settingScrollBar_ = false; // the view moves the bar, not the user
    int wrapWidth_ = 0;
    mutable std::optional<PlainTextDocument> searchedText_;
};
