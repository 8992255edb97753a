#include "system/files/TextIndexJob.h"

#include <QByteArray>

#include <algorithm>

namespace {

// The index is fed in slices so that a reader of it never waits long (some
// tens of microseconds), and a stop is seen quickly.
constexpr qsizetype feedBytes = 16 << 10;

} // namespace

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

std::optional<TextIndexJob::Outcome> TextIndexJob::indexRange(qint64 end)
{
    qint64 at = index_->indexedBytes();
    if (at >= end)
        return std::nullopt;
    QByteArray block(readBytes, Qt::Uninitialized);
    while (at < end && !stopping_) {
        const qint64 got = reader_(at, block.data(), qsizetype(std::min<qint64>(readBytes, end - at)));
        if (got <= 0)
            return got < 0 ? Outcome::Failed : Outcome::CutShort;
        for (qint64 fed = 0; fed < got && !stopping_; fed += feedBytes)
            index_->feed(QByteArrayView(block).sliced(fed, std::min<qint64>(feedBytes, got - fed)));
        at += got;
    }
    return std::nullopt;
}

void TextIndexJob::conclude(std::optional<Outcome> early)
{
    index_->finish();
    outcome_.store(early.value_or(Outcome::Done), std::memory_order_release);
}
