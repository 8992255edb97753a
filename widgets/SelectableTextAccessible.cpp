/*
 * Presents a SelectableTextArea to assistive technology as a read-only, multi-line text through
 * Qt's accessible text interface. Offsets on this interface count characters (code points) and are
 * clamped to int; each call turns them into the area's positions with positionAfter and back with
 * charactersBefore. Changes to the selection and to the caret go through the area's
 * selectCharacters. Line and paragraph pieces come from the area's rowAround and paragraphAround;
 * word and sentence pieces come from a QTextBoundaryFinder run over the paragraph around the
 * offset.
 */
#include "widgets/SelectableTextAccessible.h"

#include "widgets/SelectableTextArea.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace {

int toOffset(qint64 characters)
{
    // Counts above INT_MAX saturate, and negative ones give 0.
    return int(std::clamp<qint64>(characters, 0, INT_MAX));
}

// The UTF-16 index of the character `characters` characters into `text`.
qsizetype indexOfCharacter(const QString &text, qint64 characters)
{
    qsizetype index = 0;
    // A high surrogate followed by a low one counts as one character of two units, and a lone
    // surrogate as one character of one unit. A count past the text stops at its size.
    for (; characters > 0 && index < text.size(); --characters)
        index +=
            text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate() ? 2 : 1;
    return index;
}

qint64 charactersBeforeIndex(const QString &text, qsizetype index)
{
    qint64 characters = 0;
    for (qsizetype i = 0; i < index; ++i) {
        // A low surrogate after a high one is the second half of a character already counted: for
        // "a", a pair, then "b", index 3 gives 2 characters.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++characters;
    }
    return characters;
}

} // namespace

SelectableTextAccessible::SelectableTextAccessible(SelectableTextArea *area)
    : QAccessibleWidget(area, QAccessible::EditableText)
{
}

QAccessibleInterface *SelectableTextAccessible::create(const QString &className, QObject *object)
{
    // Only the exact class name matches; any other name gives nullptr.
    if (className == QLatin1String(SelectableTextArea::staticMetaObject.className()))
        return new SelectableTextAccessible(static_cast<SelectableTextArea *>(object));
    return nullptr;
}

SelectableTextArea *SelectableTextAccessible::area() const
{
    return static_cast<SelectableTextArea *>(widget());
}

QAccessible::State SelectableTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void *SelectableTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void SelectableTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // Only index 0 exists, and an empty selection reports 0 to 0.
    if (selectionIndex == 0 && area()->selectionLength() > 0) {
        *startOffset = toOffset(area()->selectionStart());
        *endOffset = toOffset(area()->selectionStart() + area()->selectionLength());
    }
}

int SelectableTextAccessible::selectionCount() const
{
    return area()->selectionLength() > 0 ? 1 : 0;
}

// One selection at most: a new one replaces it.
void SelectableTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void SelectableTextAccessible::removeSelection(int selectionIndex)
{
    // Placing the caret where it already is collapses the selection onto it.
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void SelectableTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        area()->selectCharacters(startOffset, endOffset);
}

int SelectableTextAccessible::cursorPosition() const
{
    return toOffset(area()->charactersBefore(area()->caretPosition()));
}

void SelectableTextAccessible::setCursorPosition(int position)
{
    area()->selectCharacters(position, position);
}

// An end before 0 is the end of the text.
QString SelectableTextAccessible::text(int startOffset, int endOffset) const
{
    // For a text of 10 characters, text(3, -1) and text(3, 20) both return characters 3 to 10.
    const int count = characterCount();
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    startOffset = std::clamp(startOffset, 0, endOffset);
    return area()->textBetween(area()->positionAfter(startOffset), area()->positionAfter(endOffset));
}

QString SelectableTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                   int *startOffset, int *endOffset) const
{
    const int start = pieceAt(offset, boundaryType).first;
    // At the first piece, or with no boundaries, there is nothing before, so the piece is empty at
    // 0.
    if (start <= 0 || boundaryType == QAccessible::NoBoundary)
        return pieceText({0, 0}, startOffset, endOffset);
    // The character just before this piece's start lies in the piece before it.
    return pieceText(pieceAt(start - 1, boundaryType), startOffset, endOffset);
}

QString SelectableTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                  int *startOffset, int *endOffset) const
{
    const int end = pieceAt(offset, boundaryType).second;
    const int count = characterCount();
    // Past the last piece, the piece is empty at the end of the text.
    if (end >= count || boundaryType == QAccessible::NoBoundary)
        return pieceText({count, count}, startOffset, endOffset);
    return pieceText(pieceAt(end, boundaryType), startOffset, endOffset);
}

QString SelectableTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                               int *endOffset) const
{
    return pieceText(pieceAt(offset, boundaryType), startOffset, endOffset);
}

QString SelectableTextAccessible::pieceText(std::pair<int, int> piece, int *startOffset, int *endOffset) const
{
    *startOffset = piece.first;
    *endOffset = piece.second;
    return text(piece.first, piece.second);
}

std::pair<int, int> SelectableTextAccessible::pieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    SelectableTextArea *text = area();
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    const auto inCharacters = [text](std::pair<qint64, qint64> positions) {
        return std::pair(toOffset(text->charactersBefore(positions.first)),
                         toOffset(text->charactersBefore(positions.second)));
    };
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        // At the end of the text, this gives the empty piece {count, count}.
        return {offset, std::min(offset + 1, count)};
    case QAccessible::LineBoundary:
        // rowAround gives positions of the area, which are turned back into character offsets.
        return inCharacters(text->rowAround(text->positionAfter(offset)));
    case QAccessible::ParagraphBoundary:
        return inCharacters(text->paragraphAround(text->positionAfter(offset)));
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        return boundedPieceAt(offset, boundaryType);
    case QAccessible::NoBoundary:
        break;
    }
    // NoBoundary gives the whole text.
    return {0, count};
}

// Words and sentences as Unicode finds them, within the paragraph.
std::pair<int, int> SelectableTextAccessible::boundedPieceAt(int offset,
                                                             QAccessible::TextBoundaryType boundaryType) const
{
    const auto [from, to] = area()->paragraphAround(area()->positionAfter(offset));
    const QString paragraph = area()->textBetween(from, to);
    const int paragraphStart = toOffset(area()->charactersBefore(from));
    QTextBoundaryFinder finder(boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                         : QTextBoundaryFinder::Sentence,
                               paragraph);
    // The offset is made relative to the paragraph, then turned into a UTF-16 index, which is what
    // the finder works in.
    finder.setPosition(indexOfCharacter(paragraph, offset - paragraphStart));
    qsizetype start = finder.position();
    // Stepping back to the previous boundary makes the piece contain the offset. In "hello world",
    // offset 2 is no boundary, so it steps back to 0 and the piece is 0 to 5. Offset 5 is a
    // boundary, so its piece is the space, 5 to 6. toPreviousBoundary gives -1 when none is left,
    // hence the max with 0.
    if (!finder.isAtBoundary() || start == paragraph.size())
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    finder.setPosition(start);
    // toNextBoundary gives -1 at the end of the paragraph, and the max turns that into an empty
    // piece at `start`.
    const qsizetype end = std::max(start, finder.toNextBoundary());
    return {paragraphStart + toOffset(charactersBeforeIndex(paragraph, start)),
            paragraphStart + toOffset(charactersBeforeIndex(paragraph, end))};
}

int SelectableTextAccessible::characterCount() const
{
    // The count is the number of characters before the last position, the one after the text.
    return toOffset(area()->charactersBefore(area()->endPosition()));
}

// Where a caret before the character shows: the views lay out rows, not
// boxes of characters.
QRect SelectableTextAccessible::characterRect(int offset) const
{
    const QRect inViewport = area()->caretRectAt(area()->positionAfter(offset));
    // A caret off the screen has an empty rectangle, which is passed on as empty rather than
    // mapped.
    if (inViewport.isEmpty())
        return {};
    return QRect(area()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int SelectableTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inViewport = area()->viewport()->mapFromGlobal(point);
    // Points outside the viewport have no offset.
    if (!area()->viewport()->rect().contains(inViewport))
        return -1;
    return toOffset(area()->charactersBefore(area()->positionAt(inViewport)));
}

// The area scrolls with its caret: the substring is selected, as a find
// would select it.
void SelectableTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    area()->selectCharacters(startIndex, endIndex);
}

// The text has no attributes to tell: the whole of it runs alike.
QString SelectableTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
