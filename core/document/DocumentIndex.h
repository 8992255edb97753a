#pragma once

#include "core/document/SegmentFinder.h"
#include "core/document/SegmentIndex.h"
#include "core/text/TextDecoding.h"

#include <atomic>
#include <mutex>
#include <optional>

// A document's segment index while it is built and after: one thread feeds
// it the file's bytes in order, block by block, while others read what it
// holds so far. Each read sees the index as it was after some block; the
// text only grows, so a position once indexed keeps its place. A reader
// waiting for the index goes before the next block, so that the window
// that shows it is not kept waiting while the index is built.
class DocumentIndex {
public:
    // Starts with one empty segment after the byte order mark.
    explicit DocumentIndex(EncodingMark mark);
    DocumentIndex(const DocumentIndex &) = delete;
    DocumentIndex &operator=(const DocumentIndex &) = delete;

    TextEncoding encoding() const { return encoding_; }

    qint64 length() const;
    qsizetype segmentCount() const;
    SegmentIndex::Segment segment(qsizetype segment) const;
    bool segmentEndsLine(qsizetype segment) const;
    qsizetype segmentAt(qint64 position) const;
    // Where the segment's bytes end: at the next one's start, or where the
    // characters indexed so far end.
    qint64 segmentEndByte(qsizetype segment) const;
    // The bytes fed so far, the mark's included.
    qint64 indexedBytes() const;
    // Whether finish() came after the last bytes fed.
    bool finished() const;
    qint64 memoryBytes() const;

    // The bytes that follow those fed so far. After finish(), the bytes
    // that have been appended to the file since: what finish() concluded
    // about the end is taken back first.
    void feed(QByteArrayView bytes);
    // The same for ASCII bytes whose line ends were found already (see
    // SegmentFinder::feedAscii).
    void feedAscii(QByteArrayView bytes, std::span<const quint16> lineEnds);
    // The bytes fed are all there is for now.
    void finish();

private:
    // Held while the index is read: it lets the feeder know a reader waits.
    class ReadLock;
    std::unique_lock<std::mutex> lockToWrite();
    void takeBackFinish();
    template <class Feed>
    void feedWith(qsizetype bytes, Feed &&feed);
    void noteProgress();

    const TextEncoding encoding_;
    mutable std::mutex mutex_;
    mutable std::atomic<int> readersWaiting_ = 0;
    SegmentIndex index_;
    SegmentFinder finder_;
    std::optional<SegmentFinder> beforeFinish_;
    qsizetype countBeforeFinish_ = 0;
    qint64 fedBytes_;
    qint64 length_ = 0;
    qint64 endByte_;
};
