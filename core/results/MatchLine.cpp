/*
 * Finds the line of a document that holds a match and picks how much of it fits a given width.
 * `lineAround` grows outward from the match's segment to the segments that end lines, and leaves
 * out the line end. `lineNumber` counts the line-ending segments before the line. `findMatchLine`
 * gives the match its share of the width first, then divides the rest between the text before and
 * after it.
 */
#include "core/results/MatchLine.h"

#include <algorithm>

namespace {

struct LineSpan {
    qint64 start;
    qint64 end; // its line end left out
    // True when the line ends inside the text, or when the text does not go on past it.
    bool complete;
};

// The segments of one line, found around the segment holding `position`.
LineSpan lineAround(const PlainTextDocument &text, qint64 position, bool textContinues, qsizetype &firstSegment)
{
    const qsizetype at = text.segmentAt(position);
    qsizetype first = at;
    // Walks back to the first segment after one that ends a line.
    while (first > 0 && !text.segmentEndsLine(first - 1))
        --first;
    qsizetype last = at;
    while (last + 1 < text.segmentCount() && !text.segmentEndsLine(last))
        ++last;
    firstSegment = first;
    const bool endsLine = text.segmentEndsLine(last);
    // When the last segment ends the line, its final character is the line end and is left out.
    LineSpan line{text.segmentStart(first), text.segmentStart(last) + text.segmentLength(last) - (endsLine ? 1 : 0),
                  endsLine || !textContinues};
    // The CR of a CR-LF is dropped as well; checking `end > start` keeps an empty line from
    // reading before its start.
    if (endsLine && line.end > line.start && text.text(line.end - 1, 1) == u"\r")
        --line.end;
    return line;
}

qint64 lineNumber(const PlainTextDocument &text, qsizetype firstSegment)
{
    // Linear in the segments before the line.
    qint64 endedLines = 0;
    for (qsizetype segment = 0; segment < firstSegment; ++segment)
        endedLines += text.segmentEndsLine(segment) ? 1 : 0;
    return endedLines + 1;
}

} // namespace

std::optional<MatchLine> findMatchLine(const PlainTextDocument &text, qint64 position, qint64 matchLength, qint64 width,
                                       bool textContinues)
{
    // Converts the 1-based position to a 0-based index.
    const qint64 start = position - 1;
    if (start < 0 || start >= text.length())
        return std::nullopt;
    qsizetype firstSegment = 0;
    const LineSpan line = lineAround(text, start, textContinues, firstSegment);
    // A match running past the line's end is cut at it; `max` keeps the upper bound from falling
    // below `start`.
    const qint64 matchEnd = std::clamp(start + matchLength, start, std::max(line.end, start));
    const qint64 shownMatch = std::min(matchEnd - start, width);
    const qint64 room = width - shownMatch;
    const qint64 beforeLength = start - line.start;
    const qint64 afterLength = line.end - matchEnd;
    // The text before the match gets half the room, and more where the text
    // after it is short.
    const qint64 shownBefore = std::min(beforeLength, std::max(room / 2, room - afterLength));
    const bool matchCut = shownMatch < matchEnd - start;
    // When the match itself is cut, nothing after it is shown.
    const qint64 shownAfter = matchCut ? 0 : std::min(afterLength, room - shownBefore);

    MatchLine found;
    found.number = lineNumber(text, firstSegment);
    found.before = text.text(start - shownBefore, shownBefore);
    found.match = text.text(start, shownMatch);
    found.after = text.text(matchEnd, shownAfter);
    found.cutBefore = shownBefore < beforeLength;
    found.cutAfter = matchCut || shownAfter < afterLength || !line.complete;
    return found;
}
