/*
 * Packs each name once into a single byte buffer, NUL-terminated, indexed by start and length;
 * sorting reorders only that index, never the bytes.
 */
#include "system/walk/NameList.h"

#include <algorithm>
#include <cstring>

void NameList::append(const char *name, size_t length)
{
    // The start is the buffer's size before the insert, so it points at the name's first byte.
    names_.push_back({bytes_.size(), length});
    bytes_.insert(bytes_.end(), name, name + length);
    bytes_.push_back('\0');
}

void NameList::sort()
{
    const char *bytes = bytes_.data();
    std::sort(names_.begin(), names_.end(),
              [bytes](const Name &a, const Name &b) { return std::strcmp(bytes + a.start, bytes + b.start) < 0; });
}

void NameList::clear()
{
    bytes_.clear();
    names_.clear();
}
