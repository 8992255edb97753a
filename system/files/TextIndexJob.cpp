#include "system/files/TextIndexJob.h"

TextIndexJob::TextIndexJob(std::shared_ptr<DocumentIndex> index, Reader reader)
    : index_(std::move(index))
    , reader_(std::move(reader))
{
}

TextIndexJob::~TextIndexJob()
{
    stop();
}

void TextIndexJob::indexTo(qint64 end, qint64 atOnce)
{
    stop();
    stopping_ = false;
    const qint64 headEnd = std::min(end, index_->indexedBytes() + atOnce);
    const std::optional<Outcome> early = indexRange(headEnd);
    if (early || headEnd == end) {
        conclude(early);
        return;
    }
    outcome_ = Outcome::Running;
    thread_ = std::thread([this, end] {
        const std::optional<Outcome> early = indexRange(end);
        if (stopping_)
            return;
        conclude(early);
    });
}

void TextIndexJob::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

// With a second reader for UTF-8 text of more than a few blocks: the line
// ends it finds ahead can be taken as they are only there, and for less
// text starting its thread would cost more than it saves.
std::optional<TextIndexJob::Outcome> TextIndexJob::indexRange(qint64 end)
{
    const qint64 start = index_->indexedBytes();
    const bool secondReader = index_->encoding() == TextEncoding::Utf8 && end - start > secondReaderFrom;
    TextBlockSource blocks(reader_, start, end, secondReader, stopping_);
    while (const TextBlockSource::Block *block = blocks.next()) {
        if (block->read <= 0)
            return block->read < 0 ? Outcome::Failed : Outcome::CutShort;
        feed(*block);
    }
    return std::nullopt;
}

// A slice at a time, so that a reader of the index never waits long (some
// tens of microseconds), and a stop is seen quickly.
void TextIndexJob::feed(const TextBlockSource::Block &block)
{
    for (int slice = 0; slice * TextBlockSource::sliceBytes < block.read && !stopping_; ++slice) {
        if (block.linesFound && block.ascii[slice])
            index_->feedAscii(block.slice(slice), block.lineEndsOf(slice));
        else
            index_->feed(block.slice(slice));
    }
}

void TextIndexJob::conclude(std::optional<Outcome> early)
{
    index_->finish();
    outcome_.store(early.value_or(Outcome::Done), std::memory_order_release);
}
