/*
 * Steps through a metafile's record bytes, one record per call, handing out each record's function
 * and a view of its parameters. It stops for good at the end-of-file record, at a header cut
 * short, or at a size that cannot fit.
 */
#include "core/formats/wmf/WmfRecordReader.h"

#include "core/formats/wmf/WmfFunction.h"

#include <QtEndian>

namespace {

constexpr qsizetype recordHeaderBytes = 6; // the size in words, then the function

} // namespace

std::optional<WmfRecord> WmfRecordReader::next()
{
    // Once ended, every later call returns nothing, so nothing past a broken record is ever read.
    if (ended_)
        return std::nullopt;
    const qsizetype remaining = records_.size() - pos_;
    if (remaining < recordHeaderBytes) {
        ended_ = true;
        return std::nullopt;
    }
    // The size is read as 32 bits and widened, so doubling it cannot wrap; a size of 3 words is a
    // record with no parameters.
    const quint64 words = qFromLittleEndian<quint32>(records_.data() + pos_);
    const quint16 function = qFromLittleEndian<quint16>(records_.data() + pos_ + 4);
    if (function == WmfFunction::endOfFile || words * 2 < recordHeaderBytes || words * 2 > quint64(remaining)) {
        ended_ = true;
        // Only this stop counts as a proper end, which lets read() accept a picture with no
        // drawing records.
        reachedEndRecord_ = function == WmfFunction::endOfFile;
        return std::nullopt;
    }
    const qsizetype bytes = qsizetype(words * 2);
    const WmfRecord record(function, records_.sliced(pos_ + recordHeaderBytes, bytes - recordHeaderBytes));
    pos_ += bytes;
    return record;
}
