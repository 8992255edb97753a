#pragma once

#include "core/search/ContentQuery.h"
#include "core/search/DocumentSearch.h"
#include "system/files/TextSearchJob.h"
#include "widgets/CaretMoves.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <algorithm>
#include <optional>
#include <utility>

// A read-only text area with a caret and a selection that the mouse and
// the keys move: a click places the caret, Shift+click and a drag select
// (a drag beyond the top or bottom scrolls), a double-click selects a
// word, the caret keys move and select, Copy and Select All work before
// any shortcut of the window around it.
//
// A text may be sought in it: its occurrences on the screen are marked
// (the view draws them, see marksIn), and F3 and Shift+F3 move the caret to
// the next and previous one, found on a TextSearchJob so that a huge text
// never holds up the window. Ctrl+F asks the window around for a text to
// find (findAsked).
//
// The caret and the anchor are positions of the text as the view numbers
// them; a view whose positions are not characters (code points) converts
// them. How positions are found, moved and shown is the view's.
class SelectableTextArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SelectableTextArea(QWidget *parent = nullptr);

    // In characters of the text; the selection runs from its anchor to the
    // caret, either way.
    qint64 selectionStart() const { return charactersBefore(std::min(anchor_, caret_)); }
    qint64 selectionLength() const;
    // As the view numbers positions.
    qint64 caretPosition() const { return caret_; }
    qint64 anchorPosition() const { return anchor_; }
    QString selectedText() const { return textBetween(std::min(anchor_, caret_), std::max(anchor_, caret_)); }
    // Puts the selected text on the clipboard.
    void copy() const;

    // The position shown at `point` of the viewport; a point above or below
    // it gives a place as far above or below the screen.
    virtual qint64 positionAt(QPointF point) = 0;
    // The last place a caret can take: the end of the text.
    virtual qint64 endPosition() const = 0;
    // The text between two positions.
    virtual QString textBetween(qint64 from, qint64 to) const = 0;
    // Characters before `position`, and the position after `characters`
    // characters: the same where positions count characters.
    virtual qint64 charactersBefore(qint64 position) const { return position; }
    virtual qint64 positionAfter(qint64 characters) const { return characters; }
    // The row shown that holds `position`, and its paragraph (a line of
    // plain text), from their first position to the one after their last.
    virtual std::pair<qint64, qint64> rowAround(qint64 position) = 0;
    virtual std::pair<qint64, qint64> paragraphAround(qint64 position) = 0;
    // Where a caret at `position` would show, in the viewport; empty while
    // that place is off the screen.
    virtual QRect caretRectAt(qint64 position) = 0;

    // Selects from `anchor` to `caret`, in characters, as the program does
    // (see placeCaret).
    void selectCharacters(qint64 anchor, qint64 caret) { placeCaret(positionAfter(anchor), positionAfter(caret)); }

    // The text whose occurrences are marked and found by F3 and Shift+F3,
    // with the content test's case rule (its text lower-cased when it
    // ignores case); an empty text or a wildcard pattern marks nothing.
    // Cancels a search running.
    void setSoughtText(const ContentQuery &query);
    const ContentQuery &soughtText() const { return sought_; }
    // Moves the caret to the start of the next (or previous) occurrence of
    // the text sought, and brings it into view, once found; searchEnded
    // tells whether it was.
    void findNext() { find(TextSearchJob::Direction::Forward); }
    void findPrevious() { find(TextSearchJob::Direction::Backward); }
    bool searching() const { return searchPoll_.isActive(); }
    void cancelSearch();
    // The colour occurrences are marked with: unlike the selection's.
    static QColor markColour();

signals:
    void selectionChanged();
    void searchEnded(bool found);
    // Ctrl+F: the window around may offer to find another text.
    void findAsked();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

    // Where a key move puts the caret.
    virtual qint64 caretTarget(CaretMove move) = 0;
    // The caret's distance from the text's left edge, which moves up and
    // down keep.
    virtual qreal caretX() = 0;
    // Lays the text out again, for a new font or width.
    virtual void relayout() = 0;
    // Scrolls so that the caret shows, as little as it takes.
    virtual void ensureCaretVisible() = 0;
    // Scrolls so that the caret's row stands a third of the way down, or
    // where as much of the caret's line shows as fits (see caretRowOffset).
    virtual void revealCaretLine() = 0;
    // The word around `position`, or the character there.
    virtual std::pair<qint64, qint64> wordAt(qint64 position) = 0;
    // Before a page move: a view that keeps the caret's place on the screen
    // scrolls a page (`pages` is -1 or 1).
    virtual void scrollPages(int pages) { Q_UNUSED(pages); }
    // Before each selection the view makes, by the user or the program.
    virtual void selecting() {}
    // The text shown as the search reads it, positions in characters.
    virtual PlainTextDocument searchedText() const { return {}; }
    // The occurrences of the text sought that start in [from, to), in
    // characters: by default found in searchedText().
    virtual std::vector<qint64> occurrencesOnScreen(qint64 from, qint64 to);

    // The occurrences of the text sought that start in [from, to) or run
    // into it, in characters, each markLength() long; kept for the range
    // asked for last.
    const std::vector<qint64> &marksIn(qint64 from, qint64 to);
    // Characters of the text sought; 0 when nothing is.
    qint64 markLength() const { return markLength_; }
    // The text shown has changed or grown: marks are found anew. Cancels a
    // search running when `replaced`.
    void searchedTextChanged(bool replaced);

    // Within the text; scrolls the caret into view.
    void select(qint64 anchor, qint64 caret);
    void moveCaret(qint64 position, bool extend) { select(extend ? anchor_ : position, position); }
    // The program's selection: the caret shows from now on, also while the
    // view has no focus, its line in view with room around it.
    void placeCaret(qint64 anchor, qint64 caret);
    // Back to the caret at the start, nothing selected, not shown without
    // focus; for a new text.
    void resetCaret();
    bool showsCaret() const { return hasFocus() || caretPlaced_; }
    const std::optional<qreal> &goalX() const { return goalX_; }

    // How far below the view's top the caret's row goes when the program
    // places the caret: a third of the way down, then moved so that the
    // caret's line (`lineAbove` above the row, `lineBelow` below it) shows
    // whole where it fits, and otherwise as much of it as fits around the
    // row. All in one unit, pixels or rows.
    static qreal caretRowOffset(qreal viewHeight, qreal lineAbove, qreal rowHeight, qreal lineBelow);

private:
    void find(TextSearchJob::Direction direction);
    void takeSearchAnswer();
    void tellAssistiveTechnology();
    void moveCaretBy(CaretMove move, bool extend);

    qint64 anchor_ = 0;
    qint64 caret_ = 0;
    bool caretPlaced_ = false;   // by the program, so shown without focus
    std::optional<qreal> goalX_; // where moves up and down keep the caret
    QBasicTimer dragScroll_;     // while a drag selects beyond the top or bottom
    QPointF dragPoint_;
    ContentQuery sought_;
    qint64 markLength_ = 0;
    std::optional<DocumentSearch> screenSearch_; // for the marks, on the window's thread, made when first asked
    struct Marks {
        qint64 from = 0;
        qint64 to = 0;
        std::vector<qint64> starts;
    };
    std::optional<Marks> marks_; // for the range asked for last
    TextSearchJob search_;
    QBasicTimer searchPoll_; // while the job looks
};
