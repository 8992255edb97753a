#include "core/formats/rtf/RtfSourceMap.h"

#include <algorithm>

int RtfSourceMap::documentPositionAt(qint64 fileByteOffset) const
{
    const auto run = std::partition_point(
        runs_.cbegin(), runs_.cend(), [fileByteOffset](const Run &run) { return run.lastOffset() < fileByteOffset; });
    if (run == runs_.cend())
        return documentEnd_;
    if (fileByteOffset <= run->fileByteOffset)
        return run->documentPosition;
    const qint64 step = (fileByteOffset - run->fileByteOffset + run->stride - 1) / run->stride; // rounded up
    return run->documentPosition + int(step);
}

void RtfSourceMap::finish(int documentEnd)
{
    documentEnd_ = documentEnd;
    runs_.squeeze();
}
