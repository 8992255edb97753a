/*
 * Lays out one segment of text in rows of equal height with a QTextLayout, after replacing each
 * single-unit character that cannot be shown by one visible unit, so the shown text keeps the same
 * length as the given text. The constructor records where each surrogate pair starts, and unitOf
 * and characterOf use that list to convert between the character positions callers use and the
 * UTF-16 units QTextLayout works in. The row, caret, hit-test and word queries all go through that
 * conversion. draw turns the marks and the selection into format ranges over the laid-out text.
 */
#include "widgets/SegmentLayout.h"

#include "core/text/CodePoints.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int tabStopSpaces = 8;
constexpr char16_t controlPictures = 0x2400; // U+2400 + c pictures the control character c
constexpr char16_t deletePicture = 0x2421;
constexpr char16_t zeroWidthSpace = 0x200B;
constexpr char16_t replacementCharacter = 0xFFFD;

// What is shown for a character of one unit.
char16_t shownUnit(char16_t c)
{
    // The tab is kept so that it still advances to the next tab stop; any other control character
    // below 0x20 takes its picture, so 0x01 becomes 0x2401.
    if (c < 0x20 && c != u'\t')
        return char16_t(controlPictures + c);
    if (c == 0x7F)
        return deletePicture;
    // Surrogate pairs never reach here, as the constructor keeps them before calling this, so a
    // surrogate here is unpaired.
    if (QChar::isSurrogate(c))
        return replacementCharacter;
    return c;
}

bool isWordCharacter(char32_t c)
{
    // The underscore joins a word, so `foo_bar` is selected as one word.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == u'_';
}

} // namespace

SegmentLayout::SegmentLayout(const QString &text, SegmentEnd end, const RowFormat &format)
    : end_(end)
    , rowHeight_(format.rowHeight)
{
    // Only `shown` is changed: the loop goes on decoding `text`, so a replaced unit never alters
    // how the units after it are read.
    QString shown = text;
    for (qsizetype i = 0; i < text.size();) {
        const CodePoint c = codePointAt(text, i);
        // Pair starts are appended in increasing order, which the binary searches in unitOf and
        // characterOf rely on.
        if (c.units == 2)
            pairUnits_.append(i);
        else if (const char16_t unit = shownUnit(char16_t(c.code)); unit != c.code)
            shown[i] = unit;
        i += c.units;
    }
    // The CR still takes one unit, so positions stay as counted, but it takes no width at the end
    // of the row.
    if (end == SegmentEnd::Line && text.endsWith(u'\r'))
        shown.back() = zeroWidthSpace;
    layout_.setText(shown);
    layOut(format);
}

void SegmentLayout::layOut(const RowFormat &format)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabStopSpaces * QFontMetricsF(format.font).horizontalAdvance(u' '));
    layout_.setFont(format.font);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    // Lines are made until the text runs out, and each is placed at row × rowHeight, so the rows'
    // spacing does not depend on the font's own line height: with a row height of 18, row 3 sits
    // at y 54.
    for (int row = 0;; ++row) {
        QTextLine line = layout_.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(format.width);
        line.setPosition({0, qreal(row) * rowHeight_});
    }
    layout_.endLayout();
}

int SegmentLayout::rowOf(qsizetype character) const
{
    // The result is never below row 0.
    return std::max(0, layout_.lineForTextPosition(int(unitOf(character))).lineNumber());
}

qsizetype SegmentLayout::rowStart(int row) const
{
    return characterOf(layout_.lineAt(row).textStart());
}

qsizetype SegmentLayout::rowCaretEnd(int row) const
{
    const QTextLine line = layout_.lineAt(row);
    const qsizetype end = characterOf(line.textStart() + line.textLength());
    // Only the last row of a Line or Text segment lets the caret sit after its last character. On
    // any other row, and on a Cut segment's last row, that place belongs to the row or segment
    // that follows, so the caret stops one character earlier: a row holding characters 0 to 9 has
    // end 10 and caret end 9. The max keeps an empty row at its start.
    if (row + 1 == rowCount() && end_ != SegmentEnd::Cut)
        return end;
    return std::max(rowStart(row), end - 1);
}

qreal SegmentLayout::xOf(qsizetype character) const
{
    const int unit = int(unitOf(character));
    return layout_.lineForTextPosition(unit).cursorToX(unit);
}

qsizetype SegmentLayout::characterAt(int row, qreal x) const
{
    const qsizetype character = characterOf(layout_.lineAt(row).xToCursor(x));
    // The clamp keeps a click past a row's end from putting the caret on the next row's start.
    return std::clamp(character, rowStart(row), rowCaretEnd(row));
}

CharacterRange SegmentLayout::wordAt(qsizetype character) const
{
    // Each check converts the character to its unit first, so a surrogate pair is tested as one
    // code point.
    const auto isWordAt = [this](qsizetype c) { return isWordCharacter(codePointAt(layout_.text(), unitOf(c)).code); };
    const qsizetype count = characterCount();
    qsizetype from = character;
    while (from > 0 && isWordAt(from - 1))
        --from;
    qsizetype to = character;
    while (to < count && isWordAt(to))
        ++to;
    // With no word around it, the piece is the character alone, or empty when `character` is the
    // count.
    if (from == to)
        return {character, std::min(character + 1, count)};
    return {from, to};
}

void SegmentLayout::draw(QPainter &painter, QPointF origin, const QRectF &clip, CharacterRange selection,
                         const QPalette &palette, const QList<CharacterRange> &marks, const QColor &markColour) const
{
    const qsizetype count = characterCount();
    QList<QTextLayout::FormatRange> highlights;
    for (const CharacterRange &mark : marks) {
        // Marks may run past the segment. They are clamped to its characters, and a mark wholly
        // outside it becomes empty and is skipped.
        const qsizetype from = unitOf(std::clamp<qsizetype>(mark.from, 0, count));
        const qsizetype to = unitOf(std::clamp<qsizetype>(mark.to, 0, count));
        if (from >= to)
            continue;
        QTextLayout::FormatRange highlight;
        highlight.start = int(from);
        highlight.length = int(to - from);
        highlight.format.setBackground(markColour);
        highlights.append(highlight);
    }
    if (selection.from < count && selection.from < selection.to) {
        const qsizetype from = unitOf(selection.from);
        const qsizetype to = unitOf(std::min(selection.to, count));
        QTextLayout::FormatRange highlight;
        highlight.start = int(from);
        highlight.length = int(to - from);
        highlight.format.setBackground(palette.highlight());
        highlight.format.setForeground(palette.highlightedText());
        highlights.append(highlight);
    }
    layout_.draw(&painter, origin, highlights, clip);
    // A selected '\n' shows as a space's width of highlight after the line.
    if (end_ == SegmentEnd::Line && selection.from <= count && selection.to > count) {
        const QTextLine last = layout_.lineAt(rowCount() - 1);
        const qreal width = QFontMetricsF(layout_.font()).horizontalAdvance(u' ');
        painter.fillRect(QRectF(origin + QPointF(last.naturalTextWidth(), last.y()), QSizeF(width, rowHeight_)),
                         palette.highlight());
    }
}

// The k-th surrogate pair starts at unit pairUnits_[k], which is character
// pairUnits_[k] - k.
qsizetype SegmentLayout::unitOf(qsizetype character) const
{
    // The pairs before it, by a binary search: pairUnits_[k] - k never falls.
    // Written out, because std::ranges::partition_point over an iota view
    // does not compile with clang 14 and GCC 12's library, which the fuzz
    // build uses.
    qsizetype pairsBefore = 0;
    // With pairUnits_ {2, 5} and character 4: k = 1 gives 5 − 1 = 4, not below 4, so after = 1.
    // Then k = 0 gives 2 below 4, so pairsBefore = 1 and the unit is 5.
    for (qsizetype after = pairUnits_.size(); pairsBefore < after;) {
        const qsizetype k = pairsBefore + (after - pairsBefore) / 2;
        if (pairUnits_[k] - k < character)
            pairsBefore = k + 1;
        else
            after = k;
    }
    return character + pairsBefore;
}

// A unit inside a pair gives the pair's character.
qsizetype SegmentLayout::characterOf(qsizetype unit) const
{
    // lower_bound counts the pairs starting before `unit`. With pairUnits_ {2, 5}, unit 6 (the low
    // half of the pair at 5) has two before it, giving character 4, the same as unit 5.
    return unit - (std::lower_bound(pairUnits_.cbegin(), pairUnits_.cend(), unit) - pairUnits_.cbegin());
}
