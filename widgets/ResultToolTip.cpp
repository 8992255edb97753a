/*
 * Builds the tooltip for one result row. A row found by position has its file read up to
 * maxReadBytes, and findMatchLine picks the line of the match, which is shown as one line of rich
 * text: the match in bold, and an ellipsis wherever the line was cut. Any other row shows its full
 * path and its size with the locale's digit grouping. Every piece of file text goes through
 * shownHtml before it is joined with markup.
 */
#include "widgets/ResultToolTip.h"

#include "core/results/MatchLine.h"
#include "core/results/ResultText.h"
#include "system/files/FileBytes.h"
#include "system/files/FileNameCodec.h"

namespace ResultToolTip {

namespace {

constexpr QChar ellipsis(0x2026);

// Rich text that keeps the line's own spaces and never wraps it.
QString singleLineHtml(const QString &html)
{
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(html);
}

QString shownHtml(const QString &text)
{
    return FileNameCodec::displayText(text).toHtmlEscaped();
}

QString matchLineHtml(const MatchLine &line)
{
    // The ellipsis goes outside the escaped text on the side where findMatchLine cut the line, so
    // it never lands inside the bold match.
    const QString before = (line.cutBefore ? QString(ellipsis) : QString()) + shownHtml(line.before);
    const QString after = shownHtml(line.after) + (line.cutAfter ? QString(ellipsis) : QString());
    return singleLineHtml(
        QStringLiteral("Line %1: %2<b>%3</b>%4").arg(line.number).arg(before, shownHtml(line.match), after));
}

QString matchToolTip(const ResultRow &row, qint64 matchLength)
{
    const std::optional<QByteArray> bytes =
        readFileBytes(FileNameCodec::encode(ResultText::fullPath(row)), maxReadBytes);
    if (!bytes)
        return QStringLiteral("The file cannot be read.");
    // A read that filled the whole limit may have stopped mid-file. A match not found in it may
    // then lie further on, and findMatchLine is told the text goes on. With 4 MB read,
    // maxReadBytes >> 20 gives the 4 in the message.
    const bool textContinues = bytes->size() >= maxReadBytes;
    const PlainTextDocument document(*bytes);
    if (const std::optional<MatchLine> line =
            findMatchLine(document, row.position, matchLength, lineWidth, textContinues))
        return matchLineHtml(*line);
    if (textContinues)
        return QStringLiteral("The match lies beyond the first %1 MB of the file.").arg(maxReadBytes >> 20);
    return QStringLiteral("The file no longer holds the match.");
}

} // namespace

QString text(const ResultRow &row, qint64 matchLength, const QLocale &locale)
{
    if (readsFile(row))
        return matchToolTip(row, matchLength);
    return singleLineHtml(shownHtml(ResultText::fullPath(row))
                          + QStringLiteral("<br>%1 bytes").arg(ResultText::groupedNumber(row.size, locale)));
}

} // namespace ResultToolTip
