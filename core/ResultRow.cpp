/*
 * Turns a result row's fields into the text each column of the result list shows, with sizes and
 * dates written by the given locale.
 */
#include "core/ResultRow.h"

#include <QDateTime>

namespace ResultText {

QString folderText(const QString &folder)
{
    // Both "/home" and "/home/" give "/home/".
    if (folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString sizeKbText(qint64 bytes, const QLocale &locale)
{
    QLocale grouping = locale;
    // Group separators are turned on whatever the locale's options say, so 2048000 bytes shows as
    // 2,000 in an English locale.
    grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
    // Below 1024 bytes, zero included, the size shows as 1; above that it rounds down, so 1536
    // bytes shows as 1.
    return grouping.toString(qMax<qint64>(bytes, 1024) / 1024);
}

QString dateTimeText(qint64 modifiedMs, const QLocale &locale)
{
    return locale.toString(QDateTime::fromMSecsSinceEpoch(modifiedMs), QLocale::ShortFormat);
}

QString resultText(const ResultRow &row)
{
    switch (row.outcome) {
    case ResultRow::Outcome::Position:
        return QStringLiteral("Pos: %1").arg(row.position);
    case ResultRow::Outcome::CriteriaMatched:
        return QStringLiteral("Criteria matched");
    case ResultRow::Outcome::NotTested:
        // A row that was not tested, or any outcome not listed, shows "None".
        break;
    }
    return QStringLiteral("None");
}

QString columnText(const ResultRow &row, int column, const QLocale &locale)
{
    switch (column) {
    case Name:
        return row.name;
    case InFolder:
        return row.folder;
    case SizeKb:
        return sizeKbText(row.size, locale);
    case DateTime:
        return dateTimeText(row.modifiedMs, locale);
    case Result:
        return resultText(row);
    default:
        return {};
    }
}

} // namespace ResultText
