#pragma once

#include <QByteArray>

// Where a document reads the bytes of its text: memory, or its file block
// by block.
class DocumentBytes {
public:
    virtual ~DocumentBytes() = default;

    // The bytes of [offset, offset + length) as far as they can be had:
    // fewer, or none, past the end of the file or where it no longer holds
    // what it held.
    virtual QByteArray read(qint64 offset, qint64 length) const = 0;
};
