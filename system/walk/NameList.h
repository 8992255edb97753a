#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// The names of a folder's entries in one block of memory, each followed by
// a NUL, so that a folder of thousands of files costs a few allocations
// rather than one a name, to the thread that lists it and to the one that
// lets the listing go.
class NameList {
public:
    size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // Valid as long as the list is not changed; a NUL follows it.
    QByteArrayView operator[](size_t i) const
    {
        return {bytes_.data() + names_[i].start, qsizetype(names_[i].length)};
    }
    const char *cString(size_t i) const { return bytes_.data() + names_[i].start; }

    void append(const char *name, size_t length);
    // In the order of the names' bytes.
    void sort();
    void clear();

private:
    struct Name {
        size_t start;
        size_t length;
    };
    std::vector<char> bytes_;
    std::vector<Name> names_;
};
