#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Reads a file's bytes from one offset to another on a thread of its own,
// a few blocks ahead of the one who takes them, so that reading the file
// and working on what was read overlap. It stops when destroyed.
class ReadAhead {
public:
    // Fills `buffer` from `offset`, as far as the file goes: the bytes read,
    // or -1 on an error.
    using Reader = std::function<qint64(qint64 offset, char *buffer, qsizetype capacity)>;

    ReadAhead(const Reader &reader, qint64 from, qint64 end, qsizetype blockBytes);
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // Hands over the next block in `block` (whose buffer goes back to be
    // filled again) and returns what the reader returned for it: 0 at the
    // end, -1 after an error.
    qint64 next(QByteArray &block);

private:
    struct Read {
        QByteArray bytes;
        qint64 got;
    };

    void run(qint64 from, qint64 end, qsizetype blockBytes);

    const Reader &reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Read> read_;
    std::vector<QByteArray> spare_;
    bool quitting_ = false;
    std::thread thread_;
};
