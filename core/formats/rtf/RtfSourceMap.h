#pragma once

#include <QList>
#include <QtGlobal>

#include <limits>

// Where the characters of a document read from RTF came from in the file,
// so that a place in the file (a search match) can be shown in the
// document.
//
// Every character the reader produced has a source: the offset of the
// first byte of what it was read from (a plain character, \'hh, \uN, a
// control word such as \tab or \emdash, a \pict group). Paragraph and cell
// breaks and the other marks of the document's structure have none. The map
// keeps runs of characters whose sources lie the same number of bytes
// apart, so plain text takes one entry a run, and text written as \'hh or
// \uN one a word, rather than one a character.
class RtfSourceMap {
public:
    // The QTextDocument position of the first character the reader
    // produced from file bytes at or after `fileByteOffset`; the end of the
    // document when there is none.
    int documentPositionAt(qint64 fileByteOffset) const;

    // While reading: the character at `documentPosition` came from
    // `fileByteOffset`. Both grow from one call to the next, within a part
    // of the document (see breakRun).
    void add(int documentPosition, qint64 fileByteOffset)
    {
        if (!runs_.isEmpty() && !runBroken_) {
            Run &last = runs_.last();
            const qint64 step = fileByteOffset - last.lastOffset();
            if (documentPosition == last.documentPosition + last.length && step > 0 && step <= maxStride
                && (last.length == 1 || step == last.stride)) {
                last.stride = int(step);
                ++last.length;
                return;
            }
        }
        runs_.append({fileByteOffset, documentPosition, 1, 1});
        runBroken_ = false;
    }

    // While reading: the bytes up to the next character went to another
    // part of the document, so no run may span them.
    void breakRun() { runBroken_ = true; }

    // At the end of reading: the document's last position.
    void finish(int documentEnd);

    // The map of a document put together from parts read into maps of
    // their own, each part starting at `shift` in the whole. The parts'
    // bytes do not overlap.
    struct Part {
        const RtfSourceMap *map;
        int shift;
    };
    static RtfSourceMap joined(QList<Part> parts, int documentEnd);

private:
    static constexpr qint64 maxStride = std::numeric_limits<int>::max();

    // Character documentPosition + i came from byte fileByteOffset + i * stride.
    struct Run {
        qint64 fileByteOffset;
        int documentPosition;
        int length;
        int stride;

        qint64 lastOffset() const { return fileByteOffset + qint64(length - 1) * stride; }
    };

    QList<Run> runs_;
    int documentEnd_ = 0;
    bool runBroken_ = false;
};
