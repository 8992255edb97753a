/*
 * Reads the typed folder-and-pattern text and the exclusion box text.
 */
#include "core/criteria/CriteriaText.h"

namespace CriteriaText {

std::optional<NamedPathSplit> splitNamedPath(const QString &named)
{
    // Scanning back from size() - 2 skips the last character: "a/b/" splits into "a/" and "b/",
    // and text under two characters never splits.
    for (qsizetype i = named.size() - 2; i >= 0; --i) {
        if (named.at(i) == u'/')
            return NamedPathSplit{named.left(i + 1), named.mid(i + 1)};
    }
    return std::nullopt;
}

QStringList splitExcludePatterns(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(u';', Qt::KeepEmptyParts);
}

} // namespace CriteriaText
