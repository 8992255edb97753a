#pragma once

#include <QString>

// What a file's content must hold.
struct ContentQuery {
    QString text; // as typed; already lower-cased with simpleLower when ignoreCase
    bool ignoreCase = false;
    bool criteria = false; // false: find the text; true: the whole content must match `text` as a wildcard pattern

    bool operator==(const ContentQuery &) const = default;
};

// What the content test found in one file.
struct ContentOutcome {
    bool readable = false; // false: the file could not be opened or read, and nothing else counts
    qint64 found = 0;      // find: 1-based character position of the first occurrence, 0 if none;
                           // criteria: 1 if the whole content matches, 0 if not
};
