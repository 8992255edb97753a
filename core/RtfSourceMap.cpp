/*
 * Looks file offsets up by binary search over the runs recorded while reading, which rise in both
 * file and document order.
 */
#include "core/RtfSourceMap.h"

#include <algorithm>

int RtfSourceMap::documentPositionAt(qint64 fileByteOffset) const
{
    // The first run ending after the offset; e.g. run {100, 5, 10} maps offset 104 to 5 + 4 = 9,
    // and an earlier offset in a gap to 5.
    const auto run = std::partition_point(runs_.cbegin(), runs_.cend(), [fileByteOffset](const Run &run) {
        return run.fileByteOffset + run.length <= fileByteOffset;
    });
    if (run == runs_.cend())
        return documentEnd_;
    if (fileByteOffset <= run->fileByteOffset)
        return run->documentPosition;
    return run->documentPosition + int(fileByteOffset - run->fileByteOffset);
}

void RtfSourceMap::finish(int documentEnd)
{
    documentEnd_ = documentEnd;
    runs_.squeeze();
}
