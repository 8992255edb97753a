/*
 * Keeps a bounded stack of saved states; restoring copies one back and drops it and every save
 * after it.
 */
#include "core/formats/wmf/WmfDeviceContext.h"

void WmfDeviceContext::save()
{
    if (saved_.size() < maxSavedStates)
        saved_.append(state_);
}

bool WmfDeviceContext::restore(int which)
{
    const qsizetype depth = saved_.size();
    // With three saves, a `which` of -1 or of 3 both give index 2.
    const qsizetype index = which < 0 ? depth + which : qsizetype(which) - 1;
    if (which == 0 || index < 0 || index >= depth)
        return false;
    state_ = saved_[index];
    saved_.remove(index, depth - index);
    return true;
}
