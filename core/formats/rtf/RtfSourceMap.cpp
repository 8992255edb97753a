/*
 * Maps byte offsets in the RTF file to positions in the built document. Each part holds runs
 * ordered by file offset, plus a shift added to their positions. Each run has a start offset, a
 * document position, a length and a stride between file bytes. addRun records consecutive
 * characters as stride-1 runs, while append and joined splice in other maps with their positions
 * shifted. documentPositionAt searches each part for the character whose file offset comes soonest
 * at or after the one asked for.
 */
#include "core/formats/rtf/RtfSourceMap.h"

#include <algorithm>
#include <limits>

int RtfSourceMap::documentPositionAt(qint64 fileByteOffset) const
{
    // The part whose next character comes first in the file gives it.
    int position = documentEnd_;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const Part &part : parts_) {
        const auto run = std::partition_point(part.runs.cbegin(), part.runs.cend(), [fileByteOffset](const Run &run) {
            return run.lastOffset() < fileByteOffset;
        });
        if (run == part.runs.cend())
            continue;
        qint64 step = 0;
        if (fileByteOffset > run->fileByteOffset)
            step = (fileByteOffset - run->fileByteOffset + run->stride() - 1) / run->stride(); // rounded up
        const qint64 offset = run->fileByteOffset + step * run->stride();
        if (offset < nearest) {
            nearest = offset;
            position = part.shift + run->documentPosition + int(step);
        }
    }
    return position;
}

void RtfSourceMap::addRun(int documentPosition, qint64 fileByteOffset, int length)
{
    add(documentPosition, fileByteOffset);
    QList<Run> &runs = parts_.back().runs;
    int done = 1;
    Run &last = runs.last();
    // A one-character run has no stride yet, so it can grow as a stride-1 run up to maxLength.
    if (last.length() == 1 || last.stride() == 1) {
        const int taken = std::min(length - done, Run::maxLength - last.length());
        last.set(last.length() + taken, 1);
        done += taken;
    }
    while (done < length) {
        const int taken = std::min(length - done, Run::maxLength);
        runs.append(Run(fileByteOffset + done, documentPosition + done, taken, 1));
        done += taken;
    }
}

void RtfSourceMap::append(const RtfSourceMap &part, int shift)
{
    QList<Run> &runs = parts_.back().runs;
    for (const Part &piece : part.parts_) {
        for (Run run : piece.runs) {
            run.documentPosition += piece.shift + shift;
            runs.append(run);
        }
    }
    runBroken_ = true;
}

void RtfSourceMap::finish(int documentEnd)
{
    documentEnd_ = documentEnd;
}

RtfSourceMap RtfSourceMap::joined(std::vector<std::pair<RtfSourceMap, int>> parts, int documentEnd)
{
    RtfSourceMap whole;
    whole.parts_.clear();
    for (auto &[map, shift] : parts) {
        for (Part &part : map.parts_) {
            if (!part.runs.isEmpty())
                whole.parts_.push_back({std::move(part.runs), part.shift + shift});
        }
    }
    whole.finish(documentEnd);
    return whole;
}
