#pragma once

#include "core/document/PlainTextDocument.h"

#include <QString>

#include <optional>

// The line of a text that holds a match, shortened around the match so that
// it can be read at a glance. Positions count characters, as the content
// test counts them.
struct MatchLine {
    qint64 number = 0; // 1-based
    QString before;    // the line's text before the match, as far as shown
    QString match;
    QString after;
    bool cutBefore = false; // the line goes on before `before`
    bool cutAfter = false;  // ... or after `after`
};

// The line of `text` that holds the match of `matchLength` characters at
// `position` (1-based), its three pieces together at most `width`
// characters, the match taking its share first; a line end ('\n', or CR-LF)
// is not part of the line. `textContinues`: `text` is only the start of a
// longer one, so its last line may go on. Nothing when the text is shorter
// than the position.
std::optional<MatchLine> findMatchLine(const PlainTextDocument &text, qint64 position, qint64 matchLength, qint64 width,
                                       bool textContinues = false);
