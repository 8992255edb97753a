#pragma once

#include "core/document/PlainTextDocument.h"
#include "widgets/SelectableTextArea.h"
#include "widgets/TextRows.h"

#include <optional>

// Shows a document read-only, whatever its size: only the rows on the
// screen are laid out (see TextRows), so showing, scrolling and placing the
// caret anywhere cost about the same in a small file and in a huge one.
//
// Lines always wrap, at word boundaries where they can. The vertical scroll
// bar counts segments; the wheel and the keys scroll by rows. Positions
// are characters of the document.
class PlainTextView : public SelectableTextArea {
    Q_OBJECT
public:
    explicit PlainTextView(QWidget *parent = nullptr);

    // Shows `document` from its top, the caret at its start.
    void setDocument(PlainTextDocument document);
    const PlainTextDocument &document() const { return document_; }
    // The document's index has grown (or is complete): the scroll range
    // follows, the screen stays where it is, and a selection asked for
    // beyond the text so far is made once the text reaches it.
    void documentGrew();
    // While a document is indexed, a thin bar along the top shows how far
    // (0 to 1); nothing when not set.
    void setProgress(std::optional<double> fraction);
    // A short message shown in the text area in place of an empty text;
    // an empty string for none.
    void setMessage(const QString &message);
    QString message() const { return message_; }

    // Puts the anchor at `start` and the caret at `start + length`, both
    // kept within the text, and scrolls the caret into view. The caret is
    // shown from then on, even while the view has no focus. Where the text
    // indexed so far ends before them, that is done when the index reaches
    // them, unless the caret is moved before.
    void setSelection(qint64 start, qint64 length);

    qint64 positionAt(QPointF point) override;
    qint64 endPosition() const override { return document_.length(); }
    // Line ends as they are in the file.
    QString textBetween(qint64 from, qint64 to) const override { return document_.text(from, to - from); }

    // 0: the rows wrap at the viewport's right edge; otherwise at that many
    // pixels from the text's left edge, whatever the viewport's width.
    int wrapWidth() const { return wrapWidth_; }
    void setWrapWidth(int pixels);

    qsizetype firstVisibleSegment() const { return top_.segment; }
    int rowHeight() const { return rows_.format().rowHeight; }
    // In the viewport; empty while the caret's row is off the screen.
    QRect caretRect() const { return caretRectOf(caretPosition()); }
    QRect caretRectAt(qint64 position) override { return caretRectOf(position); }
    std::pair<qint64, qint64> rowAround(qint64 position) override;
    std::pair<qint64, qint64> paragraphAround(qint64 position) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

    qint64 caretTarget(CaretMove move) override;
    qreal caretX() override { return rows_.xOf(caretPosition()); }
    void ensureCaretVisible() override;
    void relayout() override;
    void revealCaretLine() override;
    std::pair<qint64, qint64> wordAt(qint64 position) override;
    void scrollPages(int pages) override { scrollByRows(qint64(pages) * visibleRowCount()); }
    void selecting() override { pendingSelection_.reset(); }
    PlainTextDocument searchedText() const override { return document_; }

private:
    RowFormat rowFormat() const;
    void updateScrollBars();
    RowAddress lastTop();
    void setTop(RowAddress top);
    void scrollByRows(qint64 rows);
    int visibleRowCount() const;
    qreal textLeft() const;
    QRect caretRectOf(qint64 position) const;

    bool pendsSelection(qint64 start, qint64 length) const;
    void paintProgress(QPainter &painter) const;
    void paintMessage(QPainter &painter) const;
    qint64 rowMoveTarget(qint64 rows) const;
    qsizetype lastVisibleSegment() const;
    // The marks that meet `segment`, from the marks on the screen.
    QList<CharacterRange> segmentMarks(qsizetype segment, const std::vector<qint64> &marks) const;

    PlainTextDocument document_;
    TextRows rows_{document_};
    RowAddress top_;                    // the first row on the screen
    std::optional<RowAddress> lastTop_; // the top that shows the last row at the bottom
    bool settingScrollBar_ = false;     // the view moves the bar, not the user
    int wrapWidth_ = 0;
    int wheelAngle_ = 0; // turned but not scrolled yet
    struct Selection {
        qint64 start;
        qint64 length;
    };
    std::optional<Selection> pendingSelection_; // beyond the text indexed so far
    qsizetype knownSegments_ = 1;               // when the document last grew
    std::optional<double> progress_;
    QString message_;
};
