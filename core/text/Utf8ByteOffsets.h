#pragma once

#include "core/text/Utf8Decoder.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// Where each character of UTF-8 text starts, for text read chunk by chunk
// and not kept: only the characters of more than one byte are noted, so
// plain ASCII costs nothing. Characters count as utf8ByteOffset counts
// them, each invalid byte one.
class Utf8ByteOffsets {
public:
    void feed(QByteArrayView bytes);
    // After the last bytes: a sequence cut short counts its bytes.
    void finish();

    // The offset of character `characters` (from 0); the size read when
    // the text is shorter.
    qint64 byteOffset(qint64 characters) const;

private:
    struct Sink;
    // After character `character` (of more than one byte), the text's
    // characters are `extraBytes` bytes further than their count.
    struct Wide {
        qint64 character;
        qint64 extraBytes;
    };

    Utf8Decoder decoder_;
    qint64 characters_ = 0;
    std::vector<Wide> wide_;
};
