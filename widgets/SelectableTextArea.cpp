/*
 * Implements the caret, selection and search behaviour shared by the text views, leaving
 * positions, layout and scrolling to the subclass. Every key, click and drag ends in select, which
 * clamps both ends to the text, scrolls, repaints and, only on a real change, emits
 * selectionChanged and tells assistive technology. find starts a TextSearchJob and a poll timer;
 * timerEvent then calls takeSearchAnswer each tick until the job stops running, and a hit is
 * placed with placeCaret. Marks for the screen come from a DocumentSearch made when first asked
 * and are cached for the last range; setSoughtText and searchedTextChanged drop that cache.
 */
#include "widgets/SelectableTextArea.h"

#include "core/text/CodePoints.h"
#include "widgets/SelectableTextAccessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <climits>

namespace {

constexpr int dragScrollIntervalMs = 50;
// How often the window asks whether the search found something: the job
// never calls it.
constexpr int searchPollIntervalMs = 15;

} // namespace

SelectableTextArea::SelectableTextArea(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // The function-local static runs the comma expression once, so the factory is installed by the
    // first area built and never again.
    static const bool accessible = (QAccessible::installFactory(&SelectableTextAccessible::create), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
}

qint64 SelectableTextArea::selectionLength() const
{
    // Both ends are converted before subtracting, so views whose positions are not characters
    // still get a character count; with identity conversion, anchor 10 and caret 4 give 6.
    return charactersBefore(std::max(anchor_, caret_)) - charactersBefore(std::min(anchor_, caret_));
}

void SelectableTextArea::copy() const
{
    if (anchor_ != caret_)
        QGuiApplication::clipboard()->setText(selectedText());
}

// Copying, selecting all and finding go to the view before any shortcut of the
// window around it.
bool SelectableTextArea::event(QEvent *event)
{
    // Accepting the override stops the window's shortcut and sends the key on to keyPressEvent as
    // an ordinary press.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll || key == QKeySequence::Find) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void SelectableTextArea::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font changes every row's metrics, so the layout is rebuilt after the base class has
    // applied it.
    if (event->type() == QEvent::FontChange)
        relayout();
}

void SelectableTextArea::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // showsCaret depends on focus, so gaining or losing it can show or hide the caret.
    viewport()->update();
}

void SelectableTextArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void SelectableTextArea::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        goalX_.reset();
        select(0, endPosition());
        return;
    }
    if (event == QKeySequence::Find) {
        emit findAsked();
        return;
    }
    // Shift is masked out before the test, so F3 and Shift+F3 are taken, while Ctrl+F3 or Alt+F3
    // goes to the base class.
    if (event->key() == Qt::Key_F3 && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        find(event->modifiers() & Qt::ShiftModifier ? TextSearchJob::Direction::Backward
                                                    : TextSearchJob::Direction::Forward);
        return;
    }
    if (const std::optional<CaretKey> key = caretKeyOf(event)) {
        moveCaretBy(key->move, key->extend);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SelectableTextArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_.reset();
    // With Shift the old anchor stays and the selection grows; without it the anchor follows the
    // caret and nothing is selected.
    moveCaret(positionAt(event->position()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void SelectableTextArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    dragPoint_ = event->position();
    moveCaret(positionAt(dragPoint_), true);
    // Outside the viewport's height the timer keeps selecting and scrolling while the pointer
    // stands still; start on a running QBasicTimer restarts it.
    if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height())
        dragScroll_.start(dragScrollIntervalMs, this);
    else
        dragScroll_.stop();
}

void SelectableTextArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    dragScroll_.stop();
}

void SelectableTextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    goalX_.reset();
    const auto [from, to] = wordAt(positionAt(event->position()));
    select(from, to);
}

// Each tick the caret goes as far beyond the edge as the pointer is, which
// scrolls the view that far.
void SelectableTextArea::timerEvent(QTimerEvent *event)
{
    // The two QBasicTimers are told apart by id; any other timer goes to the base class.
    if (event->timerId() == dragScroll_.timerId())
        moveCaret(positionAt(dragPoint_), true);
    else if (event->timerId() == searchPoll_.timerId())
        takeSearchAnswer();
    else
        QAbstractScrollArea::timerEvent(event);
}

void SelectableTextArea::select(qint64 anchor, qint64 caret)
{
    // The hook runs before the ends are clamped or stored, so a view can prepare for the new
    // selection.
    selecting();
    // E.g. with endPosition 100, a caret asked at 150 becomes 100.
    anchor = std::clamp<qint64>(anchor, 0, endPosition());
    caret = std::clamp<qint64>(caret, 0, endPosition());
    const bool changed = anchor != anchor_ || caret != caret_;
    anchor_ = anchor;
    caret_ = caret;
    // Scrolling and repainting happen even when nothing changed; only the signal and the
    // accessibility events wait for a change.
    ensureCaretVisible();
    viewport()->update();
    if (changed) {
        emit selectionChanged();
        tellAssistiveTechnology();
    }
}

void SelectableTextArea::tellAssistiveTechnology()
{
    if (!QAccessible::isActive())
        return;
    // Accessibility offsets are int, so character counts beyond INT_MAX are saturated rather than
    // wrapped.
    const auto offset = [this](qint64 position) { return int(std::min<qint64>(charactersBefore(position), INT_MAX)); };
    QAccessibleTextSelectionEvent selection(this, offset(std::min(anchor_, caret_)), offset(std::max(anchor_, caret_)));
    selection.setCursorPosition(offset(caret_));
    QAccessible::updateAccessibility(&selection);
    QAccessibleTextCursorEvent cursor(this, offset(caret_));
    QAccessible::updateAccessibility(&cursor);
}

void SelectableTextArea::placeCaret(qint64 anchor, qint64 caret)
{
    caretPlaced_ = true;
    goalX_.reset();
    select(anchor, caret);
    revealCaretLine();
}

qreal SelectableTextArea::caretRowOffset(qreal viewHeight, qreal lineAbove, qreal rowHeight, qreal lineBelow)
{
    // Showing the line's top needs an offset of at most lineAbove, its
    // bottom one of at least the other bound; when the line is taller than
    // the view, the bounds swap and the row stays between them.
    const qreal showsBottom = viewHeight - rowHeight - lineBelow;
    // E.g. view 30, lineAbove 2, row 1, lineBelow 3: showsBottom is 26 and clamp(10, 2, 26) gives
    // 2, so the line's top shows. With lineAbove 20 and lineBelow 20, showsBottom is 9 and the
    // third, 10, stays.
    const qreal offset = std::clamp(viewHeight / 3, std::min(lineAbove, showsBottom), std::max(lineAbove, showsBottom));
    // Whatever the line, the row itself stays inside the view.
    return std::clamp<qreal>(offset, 0, std::max<qreal>(0, viewHeight - rowHeight));
}

void SelectableTextArea::resetCaret()
{
    anchor_ = 0;
    caret_ = 0;
    caretPlaced_ = false;
    goalX_.reset();
    // Unlike select, this neither scrolls nor sends accessibility events.
    emit selectionChanged();
}

void SelectableTextArea::moveCaretBy(CaretMove move, bool extend)
{
    // The first vertical move records caretX and later vertical moves reuse it, so passing a short
    // line does not lose the column; any other move forgets it.
    if (!isVerticalMove(move))
        goalX_.reset();
    else if (!goalX_)
        goalX_ = caretX();
    // The page is scrolled before caretTarget is asked, so the target can depend on the new scroll
    // position.
    if (move == CaretMove::PreviousPage)
        scrollPages(-1);
    else if (move == CaretMove::NextPage)
        scrollPages(1);
    moveCaret(caretTarget(move), extend);
}

void SelectableTextArea::setSoughtText(const ContentQuery &query)
{
    sought_ = query;
    // Only a plain text is counted, in code points; with criteria set, markLength_ stays 0, so
    // nothing is marked and find ends at once.
    markLength_ = 0;
    if (!query.criteria)
        forEachCharacter(query.text, [this](char32_t) { ++markLength_; });
    searchedTextChanged(true);
}

QColor SelectableTextArea::markColour()
{
    return QColor(255, 214, 64);
}

void SelectableTextArea::searchedTextChanged(bool replaced)
{
    marks_.reset();
    // A grown text keeps the DocumentSearch; only a replaced text cancels the job and drops the
    // searcher too.
    if (replaced) {
        cancelSearch();
        screenSearch_.reset();
    }
    viewport()->update();
}

const std::vector<qint64> &SelectableTextArea::marksIn(qint64 from, qint64 to)
{
    // The cache serves only the exact range asked last; any other range is searched anew.
    if (!marks_ || marks_->from != from || marks_->to != to) {
        marks_ = Marks{from, to, {}};
        // Starting markLength_ - 1 earlier also finds occurrences that run into the range: from
        // 100 with length 4 starts at 97, not below 0.
        if (markLength_ > 0)
            marks_->starts = occurrencesOnScreen(std::max<qint64>(from - (markLength_ - 1), 0), to);
    }
    return marks_->starts;
}

std::vector<qint64> SelectableTextArea::occurrencesOnScreen(qint64 from, qint64 to)
{
    if (!screenSearch_)
        screenSearch_.emplace(sought_, searchedText());
    return screenSearch_->occurrencesIn(from, to);
}

void SelectableTextArea::find(TextSearchJob::Direction direction)
{
    // With nothing to seek, the answer is given at once without starting a job.
    if (markLength_ == 0) {
        emit searchEnded(false);
        return;
    }
    search_.start(sought_, searchedText(), charactersBefore(caret_), direction);
    searchPoll_.start(searchPollIntervalMs, this);
}

void SelectableTextArea::cancelSearch()
{
    search_.cancel();
    searchPoll_.stop();
}

void SelectableTextArea::takeSearchAnswer()
{
    const TextSearchJob::State state = search_.state();
    // A job still running is asked again on the next tick.
    if (state == TextSearchJob::State::Running)
        return;
    searchPoll_.stop();
    const bool found = state == TextSearchJob::State::Found;
    if (found) {
        // The job answers in characters; the caret goes to the start of the occurrence, with
        // nothing selected.
        const qint64 position = positionAfter(search_.found());
        placeCaret(position, position);
    }
    emit searchEnded(found);
}
