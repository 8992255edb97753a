#pragma once

#include "core/criteria/WildcardMatch.h"

#include <QString>
#include <vector>

// The file list's name pattern: one or more patterns separated by ';',
// each with '*' (any run) and '?' (any one character), matched without
// regard to letter case. "*" and "*.*" match every name, with or without a
// dot; an empty pattern text lists every file too.
class NamePattern {
public:
    explicit NamePattern(const QString &text = QString());

    bool matches(const QString &name) const;
    bool matchesEverything() const { return matchesEverything_; }

private:
    std::vector<WildcardPattern> patterns_;
    bool matchesEverything_ = false;
};
