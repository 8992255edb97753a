/*
 * Fills the lowest free slot first, as the ordered set of free slots gives it. Otherwise it
 * appends until the capacity is reached, and after that it drops the object.
 */
#include "core/formats/wmf/WmfObjectTable.h"

void WmfObjectTable::add(WmfObject object)
{
    if (!freeSlots_.empty()) {
        // With slots 0 to 3 full and 1 and 3 deleted, the next object goes into slot 1.
        slots_[*freeSlots_.begin()] = std::move(object);
        freeSlots_.erase(freeSlots_.begin());
    } else if (slots_.size() < capacity_) {
        slots_.append(std::move(object));
    }
}

void WmfObjectTable::remove(int index)
{
    // Deleting an empty slot does nothing, so a slot is never in freeSlots_ twice.
    if (index < 0 || index >= slots_.size() || !slots_[index])
        return;
    slots_[index].reset();
    freeSlots_.insert(index);
}

const WmfObject *WmfObjectTable::find(int index) const
{
    if (index < 0 || index >= slots_.size() || !slots_[index])
        return nullptr;
    return &*slots_[index];
}
