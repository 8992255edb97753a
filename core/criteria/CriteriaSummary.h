#pragma once

#include <QString>

// The criteria of a search as the criteria pages hold them, and their
// summary on one line, so that a criterion set on a page not in view is
// still seen.
struct SearchCriteria {
    QString namePattern;
    QString folder;
    bool subFolders = true;
    bool hiddenFiles = false; // names that start with a dot listed and entered too
    QString contentText;
    bool contentPattern = false; // the whole content must match contentText as a pattern
    bool caseSensitive = false;
    QString exclusions; // as typed: patterns cut at ';'
    QString sizeMode;   // lower-cased and trimmed: "", "at most", "at least", "equal to"
    double sizeValue = 0;
    QString sizeUnit;
};

// For example: "*.txt" in /home/me and sub-folders · containing "todo", any
// case · excluding *.bak · size at least 10 kb. Only the criteria that
// narrow the search are named, and hidden files when they are included.
QString criteriaSummary(const SearchCriteria &criteria);
