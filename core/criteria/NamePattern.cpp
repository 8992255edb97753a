#include "core/criteria/NamePattern.h"

#include "core/text/SimpleLower.h"

#include <QList>

namespace {

// Only '*' and '?' are wildcards in a name pattern; the other characters
// that are special to wildcardMatch are put in brackets to stand for
// themselves.
QString asWildcard(QStringView piece)
{
    QString pattern;
    pattern.reserve(piece.size());
    for (QChar c : piece) {
        if (c == u'[' || c == u'#')
            pattern += u'[' + QString(c) + u']';
        else
            pattern += c;
    }
    return simpleLower(pattern);
}

} // namespace

NamePattern::NamePattern(const QString &text)
{
    for (QStringView piece : QStringView(text).split(u';', Qt::SkipEmptyParts)) {
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        if (piece == u"*" || piece == u"*.*") {
            matchesEverything_ = true;
            return;
        }
        patterns_.emplace_back(asWildcard(piece));
    }
    matchesEverything_ = patterns_.empty();
}

bool NamePattern::matches(const QString &name) const
{
    if (matchesEverything_)
        return true;
    const QString lowered = simpleLower(name);
    for (const WildcardPattern &pattern : patterns_) {
        if (pattern.matches(lowered))
            return true;
    }
    return false;
}
