#pragma once

#include <QAccessibleWidget>

#include <utility>

class SelectableTextArea;

// What assistive technology reads of a SelectableTextArea: a read-only,
// multi-line text with its caret and selection. Offsets count characters
// (code points) of the text, as SelStart does. Only the text asked for is
// fetched, so a huge file is never taken whole unless all of it is asked.
class SelectableTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SelectableTextAccessible(SelectableTextArea *area);

    // For QAccessible::installFactory.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    SelectableTextArea *area() const;
    // The piece of text of the kind asked for that holds the character at
    // `offset`, in characters.
    std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    std::pair<int, int> boundedPieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString pieceText(std::pair<int, int> piece, int *startOffset, int *endOffset) const;
};
