/*
 * Turns a row's stored facts into the texts its columns show: columnText picks the text for a
 * column, and the other functions each build one, with numbers and dates formatted by the caller's
 * locale.
 */
#include "core/results/ResultText.h"

#include "core/files/PathText.h"

#include <QDateTime>

namespace ResultText {

QString folderText(const QString &folder)
{
    return PathText::withTrailingSlash(folder);
}

QString fullPath(const ResultRowView &row)
{
    // The folder text already ends in '/', so joining the two gives the path.
    return row.folder.toString() + row.name.toString();
}

QString groupedNumber(qint64 value, const QLocale &locale)
{
    // Works on a copy, so digit grouping is forced on even where the caller's locale leaves it
    // out, without changing that locale.
    QLocale grouping = locale;
    grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouping.toString(value);
}

QString sizeKbText(qint64 bytes, const QLocale &locale)
{
    // For example, 500 bytes gives 1024 / 1024 = 1, and 5000 bytes gives 4.
    return groupedNumber(qMax<qint64>(bytes, 1024) / 1024, locale);
}

QString dateTimeText(qint64 modifiedMs, const QLocale &locale)
{
    return locale.toString(QDateTime::fromMSecsSinceEpoch(modifiedMs), QLocale::ShortFormat);
}

QString resultText(const ResultRowView &row)
{
    switch (row.finding) {
    case ResultRow::Finding::Position:
        return QStringLiteral("Pos: %1").arg(row.position);
    case ResultRow::Finding::CriteriaMatched:
        return QStringLiteral("Criteria matched");
    case ResultRow::Finding::NotTested:
        break;
    }
    // NotTested, and any value outside the enum, shows "None".
    return QStringLiteral("None");
}

QString columnText(const ResultRowView &row, int column, const QLocale &locale)
{
    switch (column) {
    case Name:
        return row.name.toString();
    case InFolder:
        return row.folder.toString();
    case SizeKb:
        return sizeKbText(row.size, locale);
    case DateTime:
        return dateTimeText(row.modifiedMs, locale);
    case Result:
        return resultText(row);
    // A column number outside the enum shows an empty text.
    default:
        return {};
    }
}

} // namespace ResultText
