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

// Each part's runs are in file order already: merging them keeps the time
// linear in the runs, for the few parts a document has.
RtfSourceMap RtfSourceMap::joined(QList<Part> parts, int documentEnd)
{
    RtfSourceMap whole;
    for (const Part &part : parts) {
        const qsizetype middle = whole.runs_.size();
        for (Run run : part.map->runs_) {
            run.documentPosition += part.shift;
            whole.runs_.append(run);
        }
        std::inplace_merge(whole.runs_.begin(), whole.runs_.begin() + middle, whole.runs_.end(),
                           [](const Run &a, const Run &b) { return a.fileByteOffset < b.fileByteOffset; });
    }
    whole.finish(documentEnd);
    return whole;
}
