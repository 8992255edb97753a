#pragma once

#include <QtGlobal>

#include <vector>

// Converts between UTF-16 positions of a text and counts of its characters
// (code points) in O(log n), from the positions of the text's surrogate
// pairs, added in increasing order.
class SurrogatePairs {
public:
    void clear() { pairs_.clear(); }
    // A high surrogate at `position` followed by a low one.
    void add(qint64 position) { pairs_.push_back(position); }

    // The characters before UTF-16 position `position`: a pair cut in two
    // counts its first half as a character.
    qint64 charactersBefore(qint64 position) const;
    // The UTF-16 position after `characters` characters.
    qint64 positionAfter(qint64 characters) const;

private:
    std::vector<qint64> pairs_;
};
