#pragma once

#include <QList>
#include <QtGlobal>

#include <utility>
#include <vector>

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
    // The document position of the first character the reader produced
    // from file bytes at or after `fileByteOffset`; the end of the
    // document when there is none.
    int documentPositionAt(qint64 fileByteOffset) const;

    // While reading: the character at `documentPosition` came from
    // `fileByteOffset`. Both grow from one call to the next, within a part
    // of the document (see breakRun).
    void add(int documentPosition, qint64 fileByteOffset)
    {
        QList<Run> &runs = parts_.back().runs;
        if (!runs.isEmpty() && !runBroken_) {
            Run &last = runs.last();
            const qint64 step = fileByteOffset - last.lastOffset();
            if (documentPosition == last.documentPosition + last.length() && step > 0 && step <= Run::maxStride
                && last.length() < Run::maxLength && (last.length() == 1 || step == last.stride())) {
                last.set(last.length() + 1, int(step));
                return;
            }
        }
        runs.append(Run(fileByteOffset, documentPosition, 1, 1));
        runBroken_ = false;
    }

    // While reading: `length` characters from `documentPosition` on came
    // from one byte each, from `fileByteOffset` on.
    void addRun(int documentPosition, qint64 fileByteOffset, int length);

    // Room for `runs` runs.
    void reserve(qsizetype runs) { parts_.back().runs.reserve(runs); }

    // While reading: the bytes up to the next character went to another
    // part of the document, so no run may span them.
    void breakRun() { runBroken_ = true; }

    // While reading: the characters of `part`, read after all others so
    // far, start at `shift`.
    void append(const RtfSourceMap &part, int shift);

    // At the end of reading: the document's last position.
    void finish(int documentEnd);

    // The map of a document put together from parts read into maps of
    // their own, each part starting at the position paired with it. The
    // parts' bytes do not overlap; their runs are taken, not copied.
    static RtfSourceMap joined(std::vector<std::pair<RtfSourceMap, int>> parts, int documentEnd);

private:
    // Character documentPosition + i came from byte fileByteOffset + i * stride.
    // Sixteen bytes, as a long document holds a run for every few words.
    class Run {
    public:
        static constexpr int maxLength = (1 << 24) - 1;
        static constexpr int maxStride = 255;

        Run(qint64 fileByteOffset, int documentPosition, int length, int stride)
            : fileByteOffset(fileByteOffset)
            , documentPosition(documentPosition)
        {
            set(length, stride);
        }

        int length() const { return int(lengthAndStride_ >> 8); }
        int stride() const { return int(lengthAndStride_ & 0xff); }
        void set(int length, int stride) { lengthAndStride_ = quint32(length) << 8 | quint32(stride); }
        qint64 lastOffset() const { return fileByteOffset + qint64(length() - 1) * stride(); }

        qint64 fileByteOffset;
        int documentPosition;

    private:
        quint32 lengthAndStride_;
    };

    // Runs in file order, their positions `shift` short of the document's.
    struct Part {
        QList<Run> runs;
        int shift = 0;
    };

    std::vector<Part> parts_ = std::vector<Part>(1);
    int documentEnd_ = 0;
    bool runBroken_ = false;
};
