#pragma once

#include "core/formats/wmf/WmfGdiObjects.h"

#include <QList>

#include <optional>
#include <set>

// The metafile's object table: a create record puts its object in the
// lowest free slot, and later records select and delete objects by slot.
// The table has the size the header declares, but grows only as objects
// come, so a header that declares many costs nothing.
class WmfObjectTable {
public:
    explicit WmfObjectTable(int capacity)
        : capacity_(capacity)
    {
    }

    // The object is dropped when the table is full.
    void add(WmfObject object);
    void remove(int index);
    // The object in slot `index`, or null for an empty or unknown slot.
    const WmfObject *find(int index) const;

private:
    int capacity_;
    QList<std::optional<WmfObject>> slots_;
    std::set<int> freeSlots_; // the empty slots below slots_.size()
};
