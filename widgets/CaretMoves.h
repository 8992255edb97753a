/*
 * Maps a key event to a caret move by trying each of QKeySequence's standard move and select keys
 * in turn, so the platform's key bindings decide which keys count. The result pairs the move with
 * whether it extends the selection, and a key that matches none of them gives no value.
 * isVerticalMove picks out the moves that go by lines or pages.
 */
#pragma once

#include <QKeyEvent>
#include <QKeySequence>

#include <optional>

// The keys that move the caret of a read-only text view, and whether they
// select as they move.
enum class CaretMove {
    PreviousCharacter,
    NextCharacter,
    PreviousLine,
    NextLine,
    LineStart,
    LineEnd,
    PreviousPage,
    NextPage,
    TextStart,
    TextEnd
};

// extend is true for the Select… standard keys and false for the Move… ones.
struct CaretKey {
    CaretMove move;
    bool extend;
};

inline std::optional<CaretKey> caretKeyOf(const QKeyEvent *event)
{
    struct KeyMove {
        QKeySequence::StandardKey key;
        CaretKey caretKey;
    };
    // The first entry that matches wins, and every Move… key is tried before any Select… key.
    static constexpr KeyMove keyMoves[] = {
        {QKeySequence::MoveToPreviousChar, {CaretMove::PreviousCharacter, false}},
        {QKeySequence::MoveToNextChar, {CaretMove::NextCharacter, false}},
        {QKeySequence::MoveToPreviousLine, {CaretMove::PreviousLine, false}},
        {QKeySequence::MoveToNextLine, {CaretMove::NextLine, false}},
        {QKeySequence::MoveToStartOfLine, {CaretMove::LineStart, false}},
        {QKeySequence::MoveToEndOfLine, {CaretMove::LineEnd, false}},
        {QKeySequence::MoveToPreviousPage, {CaretMove::PreviousPage, false}},
        {QKeySequence::MoveToNextPage, {CaretMove::NextPage, false}},
        {QKeySequence::MoveToStartOfDocument, {CaretMove::TextStart, false}},
        {QKeySequence::MoveToEndOfDocument, {CaretMove::TextEnd, false}},
        {QKeySequence::SelectPreviousChar, {CaretMove::PreviousCharacter, true}},
        {QKeySequence::SelectNextChar, {CaretMove::NextCharacter, true}},
        {QKeySequence::SelectPreviousLine, {CaretMove::PreviousLine, true}},
        {QKeySequence::SelectNextLine, {CaretMove::NextLine, true}},
        {QKeySequence::SelectStartOfLine, {CaretMove::LineStart, true}},
        {QKeySequence::SelectEndOfLine, {CaretMove::LineEnd, true}},
        {QKeySequence::SelectPreviousPage, {CaretMove::PreviousPage, true}},
        {QKeySequence::SelectNextPage, {CaretMove::NextPage, true}},
        {QKeySequence::SelectStartOfDocument, {CaretMove::TextStart, true}},
        {QKeySequence::SelectEndOfDocument, {CaretMove::TextEnd, true}},
    };
    for (const KeyMove &keyMove : keyMoves) {
        if (event->matches(keyMove.key))
            return keyMove.caretKey;
    }
    // Any other key, a letter for example, gives nullopt, which leaves the event to the caller.
    return std::nullopt;
}

// True for line and page moves. False for character moves, line start and end, and text start and
// end.
inline bool isVerticalMove(CaretMove move)
{
    return move == CaretMove::PreviousLine || move == CaretMove::NextLine || move == CaretMove::PreviousPage
        || move == CaretMove::NextPage;
}
