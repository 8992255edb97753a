#pragma once

#include "core/document/DocumentIndex.h"
#include "system/files/TextBlockSource.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

// Builds a document's index on a thread of its own, from the file read
// block after block up to a given end, while the document is shown. It
// stops at once when destroyed.
class TextIndexJob {
public:
    using Reader = TextBlockSource::Reader;

    // Small enough to be worked on while the processor's cache still holds
    // it: the bytes are read by the thread that scans them.
    static constexpr qsizetype readBytes = TextBlockSource::blockBytes;
    // The least to index for a second reader to help.
    static constexpr qint64 secondReaderFrom = 16 * readBytes;

    enum class Outcome {
        Running,
        Done,     // the index reaches the end asked for
        CutShort, // the file ended before it
        Failed,   // a read failed
    };

    TextIndexJob(std::shared_ptr<DocumentIndex> index, Reader reader);
    ~TextIndexJob();
    TextIndexJob(const TextIndexJob &) = delete;
    TextIndexJob &operator=(const TextIndexJob &) = delete;

    // Indexes the bytes from where the index ends to `end`: the first
    // `atOnce` of them before it returns, the rest on the job's thread.
    void indexTo(qint64 end, qint64 atOnce = 0);
    Outcome outcome() const { return outcome_.load(std::memory_order_acquire); }

private:
    // Indexes up to `end`, or until stopped; how it ended when the file
    // did not go that far.
    std::optional<Outcome> indexRange(qint64 end);
    void feed(const TextBlockSource::Block &block);
    void conclude(std::optional<Outcome> early);
    void stop();

    std::shared_ptr<DocumentIndex> index_;
    Reader reader_;
    std::atomic<bool> stopping_ = false;
    std::atomic<Outcome> outcome_ = Outcome::Done;
    std::thread thread_;
};
