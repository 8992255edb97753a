/*
 * Builds the one-line summary: the name, folder and depth part always comes first, then one part
 * for each criterion that is set, joined by a middle dot with a space on each side.
 */
#include "core/criteria/CriteriaSummary.h"

#include "core/criteria/SizeRule.h"

#include <QLocale>
#include <QStringList>

namespace {

constexpr QChar separator(0x00B7);

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString contentPart(const SearchCriteria &criteria)
{
    // contentPattern picks the wording for a whole-content match; otherwise the plain "containing"
    // wording.
    const QString test = criteria.contentPattern ? QStringLiteral("content like %1") : QStringLiteral("containing %1");
    const QString letterCase = criteria.caseSensitive ? QStringLiteral("case-sensitive") : QStringLiteral("any case");
    return test.arg(quoted(criteria.contentText)) + QStringLiteral(", ") + letterCase;
}

} // namespace

QString criteriaSummary(const SearchCriteria &criteria)
{
    QStringList parts;
    parts << QStringLiteral("%1 in %2 %3")
                 .arg(quoted(criteria.namePattern), criteria.folder,
                      criteria.subFolders ? QStringLiteral("and sub-folders") : QStringLiteral("only"));
    if (criteria.hiddenFiles)
        parts << QStringLiteral("hidden files included");
    if (!criteria.contentText.isEmpty())
        parts << contentPart(criteria);
    if (!criteria.exclusions.isEmpty())
        parts << QStringLiteral("excluding %1").arg(criteria.exclusions);
    if (SizeRule::comparesLength(criteria.sizeMode)) {
        // The shortest form writes 10 as "10" and 1.5 as "1.5", without trailing zeros.
        const QString value = QString::number(criteria.sizeValue, 'g', QLocale::FloatingPointShortest);
        // trimmed drops the trailing space when sizeUnit is empty, giving e.g. "size at least 10".
        parts << QStringLiteral("size %1 %2 %3").arg(criteria.sizeMode, value, criteria.sizeUnit).trimmed();
    }
    return parts.join(QStringLiteral(" %1 ").arg(separator));
}
