#pragma once

#include <QtGlobal>

// The bytes of one file (or anything read like one), as the content test
// reads them: chunk after chunk from the start, and now and then again
// from an offset.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Fills `buffer` from where the last read ended, as far as the source
    // goes; 0 at the end or after an error.
    virtual qsizetype read(char *buffer, qsizetype capacity) = 0;
    // Reads from `offset` without moving on; returns the bytes read.
    virtual qsizetype readAt(qint64 offset, char *buffer, qsizetype capacity) = 0;
    // Back to the start, as if just opened: the next read() reads the first
    // bytes, and an earlier error is forgotten.
    virtual void restart() = 0;
    // Whether a read has failed since the start.
    virtual bool failed() const = 0;
};
