#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Pure helpers that read the text criteria of a search.
namespace CriteriaText {

struct NamedPathSplit {
    QString folder;  // up to and including the last separator
    QString pattern; // what follows it
};

// A folder typed in front of the name pattern ("/home/me/*.txt"): split at
// the last '/' before the last character. The last character is never a
// split point, so "/" or "docs/" alone do not split at their final slash.
std::optional<NamedPathSplit> splitNamedPath(const QString &named);

// The exclusion patterns of the excluded-patterns box: cut at every ';',
// nothing trimmed, empty pieces kept; an empty box gives no pattern.
QStringList splitExcludePatterns(const QString &text);

} // namespace CriteriaText
