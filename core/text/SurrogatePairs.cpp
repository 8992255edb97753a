#include "core/text/SurrogatePairs.h"

#include <algorithm>

qint64 SurrogatePairs::charactersBefore(qint64 position) const
{
    // Pairs whose low half is before the position.
    const auto whole = std::lower_bound(pairs_.begin(), pairs_.end(), position - 1);
    return position - (whole - pairs_.begin());
}

qint64 SurrogatePairs::positionAfter(qint64 characters) const
{
    // Pair k starts at character pairs_[k] - k, which grows with k.
    qsizetype low = 0;
    qsizetype high = qsizetype(pairs_.size());
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (pairs_[size_t(middle)] - middle < characters)
            low = middle + 1;
        else
            high = middle;
    }
    return characters + low;
}
