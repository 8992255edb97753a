#pragma once

#include "core/formats/wmf/WmfRecord.h"

#include <QByteArrayView>

#include <optional>

// Walks the records of a metafile, each a 32-bit size in 16-bit words, a
// function and the parameters. The picture ends at the end-of-file record,
// and also at a record whose size is smaller than its own 3-word header or
// reaches past the end of the bytes: nothing after a record that lies about
// its size can be found again.
class WmfRecordReader {
public:
    explicit WmfRecordReader(QByteArrayView records)
        : records_(records)
    {
    }

    // The next record, or nothing at the end of the picture.
    std::optional<WmfRecord> next();

    // Whether the walk has stopped at an end-of-file record.
    bool reachedEndRecord() const { return reachedEndRecord_; }

private:
    QByteArrayView records_;
    qsizetype pos_ = 0;
    bool ended_ = false;
    bool reachedEndRecord_ = false;
};
