#pragma once

#include <QByteArray>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// The blocks of a file from one place to another, handed to a document's
// index job in order.
//
// With a second reader, a thread of its own reads blocks too and finds the
// line ends of their ASCII slices, so that the job only has to append
// them. Both take the next block as each comes free (the job reads one of
// its own while it waits for the other's), so both cores copy the file from
// the kernel at once, and neither waits for the other for long.
//
// Blocks are read at multiples of `blockBytes` from the start while each
// comes whole; after one that reads short, the second reader stops and the
// job reads alone from where that block ended.
class TextBlockSource {
public:
    // Fills `buffer` from `offset`, as far as the file goes: the bytes read,
    // or -1 on an error.
    using Reader = std::function<qint64(qint64 offset, char *buffer, qsizetype capacity)>;

    static constexpr qsizetype blockBytes = 128 << 10;
    // The slices the second reader finds line ends in, each short enough
    // for 16-bit offsets.
    static constexpr qsizetype sliceBytes = 16 << 10;
    static constexpr int slicesPerBlock = int(blockBytes / sliceBytes);

    struct Block {
        QByteArray bytes = QByteArray(blockBytes, Qt::Uninitialized);
        qint64 read = 0; // the bytes read, or -1 on an error
        // Found by the second reader only: per slice, whether it is all
        // ASCII, and if so the offsets of its '\n's in it.
        bool linesFound = false;
        std::array<bool, slicesPerBlock> ascii{};
        std::array<qsizetype, slicesPerBlock + 1> lineEndsFrom{};
        std::vector<quint16> lineEnds;

        QByteArrayView slice(int number) const;
        std::span<const quint16> lineEndsOf(int slice) const;
    };

    TextBlockSource(Reader reader, qint64 start, qint64 end, bool secondReader, const std::atomic<bool> &stopping);
    ~TextBlockSource();
    TextBlockSource(const TextBlockSource &) = delete;
    TextBlockSource &operator=(const TextBlockSource &) = delete;

    // The block that follows the last one (held until the next call), or
    // nullptr at the end or once the job is stopping. A block that read
    // nothing or failed is the last.
    const Block *next();

private:
    class SecondReader;

    const Block *nextInTurn();
    const Block &readOwn(qint64 offset);
    qint64 offsetOf(qint64 block) const;
    qsizetype wanted(qint64 offset) const;

    Reader reader_;
    const qint64 start_;
    const qint64 end_;
    const std::atomic<bool> &stopping_;
    std::unique_ptr<SecondReader> second_;
    Block own_;
    qint64 ownAhead_ = -1; // the block in own_ read while waiting, not handed over yet
    qint64 at_;            // where the next block starts
    qint64 number_ = 0;    // its number, or -1 once a block came short
};
