#pragma once

#include <QByteArrayView>

#include <algorithm>

// The longest run of bytes of `bytes` that each satisfy `inRun`, the first
// one where several are as long; empty when no byte does. A search looks for
// such a run first: a run no other text can be written as narrows the places
// worth a closer look.
template <typename Predicate>
QByteArrayView longestRun(QByteArrayView bytes, Predicate inRun)
{
    QByteArrayView longest;
    for (auto run = bytes.begin(); run != bytes.end();) {
        run = std::find_if(run, bytes.end(), inRun);
        const auto runEnd = std::find_if_not(run, bytes.end(), inRun);
        if (runEnd - run > longest.size())
            longest = QByteArrayView(run, runEnd);
        run = runEnd;
    }
    return longest;
}
