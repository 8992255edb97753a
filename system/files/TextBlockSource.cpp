#include "system/files/TextBlockSource.h"

#include "core/text/AsciiBlocks.h"
#include "core/threads/SpinPause.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A block takes some tens of microseconds: a reader waiting for the other
// watches about that long before it sleeps a little at a time.
constexpr int spinTries = 4096;
constexpr auto nap = std::chrono::microseconds(20);

// Calls `ready()` until it holds or `stopped()` does; whether it holds.
template <class Ready, class Stopped>
bool waitFor(Ready &&ready, Stopped &&stopped)
{
    if (spinUntil(ready, spinTries))
        return true;
    while (!ready()) {
        if (stopped())
            return false;
        std::this_thread::sleep_for(nap);
    }
    return true;
}

} // namespace

QByteArrayView TextBlockSource::Block::slice(int number) const
{
    const qsizetype from = number * sliceBytes;
    return QByteArrayView(bytes.constData() + from, std::clamp<qint64>(read - from, 0, sliceBytes));
}

std::span<const quint16> TextBlockSource::Block::lineEndsOf(int slice) const
{
    return std::span(lineEnds).subspan(lineEndsFrom[slice], lineEndsFrom[slice + 1] - lineEndsFrom[slice]);
}

// The second reader's thread and the blocks it holds. A block is claimed
// by one reader or the other, in order; the thread claims one only when its
// place is free, the job being done with the block held there before.
class TextBlockSource::SecondReader {
public:
    SecondReader(const TextBlockSource &source)
        : source_(source)
    {
        for (std::atomic<qint64> &held : readBlock_)
            held = -1;
        thread_ = std::thread([this] { readAhead(); });
    }

    ~SecondReader()
    {
        ended_ = true;
        thread_.join();
    }

    // For the job: whether it claimed `block`, the next one nobody has.
    bool claim(qint64 block) { return claimed_.compare_exchange_strong(block, block + 1); }
    // For the job: the next block nobody has, now claimed, or -1.
    qint64 claimNext()
    {
        qint64 block = claimed_.load();
        return source_.offsetOf(block) < source_.end_ && claim(block) ? block : -1;
    }
    // The block if the thread has read it.
    const Block *readBlock(qint64 block) const
    {
        const qsizetype place = block % blocksAhead;
        return readBlock_[place].load(std::memory_order_acquire) == block ? &blocks_[place] : nullptr;
    }
    // The job is done with the blocks before `count`.
    void doneBefore(qint64 count) { done_.store(count, std::memory_order_release); }

private:
    static constexpr int blocksAhead = 4;

    void readAhead()
    {
        const auto stopped = [this] { return ended_ || source_.stopping_; };
        for (;;) {
            qint64 block = claimed_.load();
            if (source_.offsetOf(block) >= source_.end_ || stopped())
                return;
            if (!waitFor([&] { return block < done_.load(std::memory_order_acquire) + blocksAhead; }, stopped))
                return;
            if (!claim(block))
                continue;
            Block &into = blocks_[block % blocksAhead];
            read(block, into);
            readBlock_[block % blocksAhead].store(block, std::memory_order_release);
            if (into.read < blockBytes)
                return;
        }
    }

    void read(qint64 block, Block &into) const
    {
        const qint64 offset = source_.offsetOf(block);
        into.read = source_.reader_(offset, into.bytes.data(), source_.wanted(offset));
        into.linesFound = true;
        into.lineEnds.clear();
        for (int slice = 0; slice < slicesPerBlock; ++slice) {
            into.lineEndsFrom[slice] = qsizetype(into.lineEnds.size());
            const QByteArrayView bytes = into.slice(slice);
            const char *const begin = bytes.data();
            into.ascii[slice] = forEachInAscii(begin, begin + bytes.size(), '\n', [&](const char *newline) {
                                    into.lineEnds.push_back(quint16(newline - begin));
                                }) == begin + bytes.size();
        }
        into.lineEndsFrom[slicesPerBlock] = qsizetype(into.lineEnds.size());
    }

    const TextBlockSource &source_;
    std::array<Block, blocksAhead> blocks_;
    std::array<std::atomic<qint64>, blocksAhead> readBlock_; // which block each place holds, once read
    std::atomic<qint64> claimed_ = 0;                       // the blocks either reader took
    std::atomic<qint64> done_ = 0;
    std::atomic<bool> ended_ = false;
    std::thread thread_;
};

TextBlockSource::TextBlockSource(Reader reader, qint64 start, qint64 end, bool secondReader,
                                 const std::atomic<bool> &stopping)
    : reader_(std::move(reader))
    , start_(start)
    , end_(end)
    , stopping_(stopping)
    , at_(start)
{
    if (secondReader)
        second_ = std::make_unique<SecondReader>(*this);
}

TextBlockSource::~TextBlockSource() = default;

const TextBlockSource::Block *TextBlockSource::next()
{
    if (second_ && number_ < 0) {
        second_.reset();
        ownAhead_ = -1;
    }
    if (stopping_ || at_ >= end_)
        return nullptr;
    const qsizetype wanted = this->wanted(at_);
    const Block *block = second_ ? nextInTurn() : &readOwn(at_);
    if (block == nullptr)
        return nullptr;
    if (second_ && block->read != wanted)
        number_ = -1; // the blocks read ahead of it start in the wrong place
    at_ += std::max<qint64>(0, block->read);
    return block;
}

// The job reads a block of its own while it waits for the thread.
const TextBlockSource::Block *TextBlockSource::nextInTurn()
{
    const qint64 block = number_++;
    second_->doneBefore(block);
    if (ownAhead_ == block) {
        ownAhead_ = -1;
        return &own_;
    }
    if (second_->claim(block))
        return &readOwn(offsetOf(block));
    const Block *theirs = nullptr;
    const auto arrived = [&] {
        theirs = second_->readBlock(block);
        if (theirs == nullptr && ownAhead_ < 0) {
            ownAhead_ = second_->claimNext();
            if (ownAhead_ >= 0)
                readOwn(offsetOf(ownAhead_));
        }
        return theirs != nullptr;
    };
    return waitFor(arrived, [this] { return stopping_.load(); }) ? theirs : nullptr;
}

const TextBlockSource::Block &TextBlockSource::readOwn(qint64 offset)
{
    own_.read = reader_(offset, own_.bytes.data(), wanted(offset));
    own_.linesFound = false;
    return own_;
}

qint64 TextBlockSource::offsetOf(qint64 block) const
{
    return start_ + block * blockBytes;
}

qsizetype TextBlockSource::wanted(qint64 offset) const
{
    return qsizetype(std::min<qint64>(blockBytes, end_ - offset));
}
