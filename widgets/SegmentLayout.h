#pragma once

#include <QFont>
#include <QList>
#include <QTextLayout>

class QPainter;
class QPalette;

// What the layouts of a document's segments share.
struct RowFormat {
    QFont font;
    qreal width = 1; // where the rows wrap
    int rowHeight = 1;
};

// How a segment ends: cut from the rest of its line, with a '\n', or with
// the text.
enum class SegmentEnd { Cut, Line, Text };

// Characters [from, to) of a segment; `to` may reach past the last
// character to the '\n'.
struct CharacterRange {
    qsizetype from = 0;
    qsizetype to = 0;
};

// One segment of a document laid out in rows, all of the same height.
//
// Each unit of the text is shown as one unit, so that a position never
// shifts: control characters but the tab as their pictures, the CR of a
// CR-LF as a zero-width space, and units that are no character (escaped
// bytes, lone surrogates) as U+FFFD. Positions are in characters (a
// surrogate pair is one), counted from the segment's start.
class SegmentLayout {
public:
    SegmentLayout(const QString &text, SegmentEnd end, const RowFormat &format);

    qsizetype characterCount() const { return characterOf(layout_.text().size()); }
    int rowCount() const { return layout_.lineCount(); }
    int rowOf(qsizetype character) const;
    qsizetype rowStart(int row) const;
    // The last place a caret on `row` can take: its end on the last row
    // of a line or of the text; on other rows, before the last character,
    // as the end is the next row's start.
    qsizetype rowCaretEnd(int row) const;
    // The caret's distance from the left edge of the text.
    qreal xOf(qsizetype character) const;
    // The caret place on `row` nearest to `x`.
    qsizetype characterAt(int row, qreal x) const;
    // The run of letters, digits and underscores around `character`, or
    // the character alone.
    CharacterRange wordAt(qsizetype character) const;

    // Draws the rows that meet `clip` with the layout's top left at
    // `origin`, `selection` highlighted and the `marks` (occurrences of a
    // text looked for) on `markColour`, under the selection.
    void draw(QPainter &painter, QPointF origin, const QRectF &clip, CharacterRange selection, const QPalette &palette,
              const QList<CharacterRange> &marks = {}, const QColor &markColour = {}) const;

private:
    void layOut(const RowFormat &format);
    qsizetype unitOf(qsizetype character) const;
    qsizetype characterOf(qsizetype unit) const;

    QTextLayout layout_;
    SegmentEnd end_;
    int rowHeight_;
    QList<qsizetype> pairUnits_; // where each surrogate pair starts, in units
};
