// A file's blocks handed over in order, by one reader or two: the bytes,
// the line ends the second reader finds, a file cut short or failing to be
// read, and a stop while a read takes long.
#include "system/files/TextBlockSource.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace {

constexpr qint64 blockBytes = TextBlockSource::blockBytes;

// Lines of many lengths, some longer than a slice, a few not ASCII.
QByteArray sampleText(qint64 size)
{
    QByteArray bytes;
    std::minstd_rand random(7);
    while (bytes.size() < size) {
        const int length = int(random() % 9 == 0 ? random() % 40000 : random() % 120);
        QByteArray line(length, char('a' + random() % 26));
        if (random() % 50 == 0)
            line += "\xC3\xA9";
        bytes += line + '\n';
    }
    bytes.truncate(size);
    return bytes;
}

enum class AtCut { Ends, Fails, GoesOn };

// Reads `bytes` as a file would, after a short random wait so that the two
// readers take turns unevenly. At `cutAt`, the file ends, a read fails, or
// a read ends there while later ones go on, as when the file grows while
// it is read.
struct FakeFile {
    QByteArray bytes;
    qint64 cutAt = -1;
    AtCut atCut = AtCut::Ends;

    qint64 read(qint64 offset, char *buffer, qsizetype capacity) const
    {
        thread_local std::minstd_rand random(std::hash<std::thread::id>()(std::this_thread::get_id()));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
        const bool past = cutAt >= 0 && offset + capacity > cutAt && !(atCut == AtCut::GoesOn && offset >= cutAt);
        const qint64 end = past ? cutAt : bytes.size();
        if (past && atCut == AtCut::Fails)
            return -1;
        const qint64 count = std::clamp<qint64>(end - offset, 0, capacity);
        std::memcpy(buffer, bytes.constData() + offset, size_t(count));
        return count;
    }
};

struct Taken {
    QByteArray bytes;
    qint64 lastRead = 0;
};

// Everything `source` hands over, each block's line ends checked against
// its bytes.
Taken takeAll(TextBlockSource &source)
{
    Taken taken;
    while (const TextBlockSource::Block *block = source.next()) {
        taken.lastRead = block->read;
        if (block->read <= 0)
            break;
        for (int slice = 0; slice * TextBlockSource::sliceBytes < block->read; ++slice) {
            const QByteArrayView bytes = block->slice(slice);
            taken.bytes += bytes;
            const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
            if (!block->linesFound)
                continue;
            if (block->ascii[slice] != ascii)
                qFatal("slice %d said %s", slice, ascii ? "not ASCII" : "ASCII");
            if (!ascii)
                continue;
            std::vector<quint16> lineEnds;
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\n')
                    lineEnds.push_back(quint16(i));
            }
            const std::span<const quint16> found = block->lineEndsOf(slice);
            if (!std::equal(found.begin(), found.end(), lineEnds.begin(), lineEnds.end()))
                qFatal("slice %d: wrong line ends", slice);
        }
    }
    return taken;
}

} // namespace

Q_DECLARE_METATYPE(AtCut)

class TestTextBlockSource : public QObject {
    Q_OBJECT
private slots:
    void blocksComeInOrder_data();
    void blocksComeInOrder();
    void stopWhileReadsTakeLong();
};

void TestTextBlockSource::blocksComeInOrder_data()
{
    QTest::addColumn<bool>("secondReader");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("cutAt");
    QTest::addColumn<AtCut>("atCut");

    constexpr qint64 size = 40 * blockBytes + 777;
    QTest::newRow("one reader") << false << qint64(0) << size << qint64(-1) << AtCut::Ends;
    QTest::newRow("two readers") << true << qint64(0) << size << qint64(-1) << AtCut::Ends;
    QTest::newRow("from a place") << true << qint64(3 * blockBytes + 5) << size << qint64(-1) << AtCut::Ends;
    QTest::newRow("to a place") << true << qint64(0) << qint64(17 * blockBytes + 1) << qint64(-1) << AtCut::Ends;
    QTest::newRow("whole blocks") << true << qint64(0) << qint64(20 * blockBytes) << qint64(-1) << AtCut::Ends;
    QTest::newRow("end beyond the file") << true << qint64(0) << size + 100 * blockBytes << qint64(-1) << AtCut::Ends;
    QTest::newRow("file cut short") << true << qint64(0) << size << qint64(11 * blockBytes + 300) << AtCut::Ends;
    QTest::newRow("cut at a block's end") << true << qint64(0) << size << qint64(9 * blockBytes) << AtCut::Ends;
    QTest::newRow("cut to nothing") << true << qint64(0) << size << qint64(0) << AtCut::Ends;
    QTest::newRow("read fails") << true << qint64(0) << size << qint64(13 * blockBytes + 2) << AtCut::Fails;
    QTest::newRow("a read short, the next whole") << true << qint64(0) << size << qint64(6 * blockBytes + 9)
                                                  << AtCut::GoesOn;
}

// The blocks put together are the file's bytes from the start to the end
// or to where it was cut, in order, with none left out after a read that
// came short; a read that fails ends them.
void TestTextBlockSource::blocksComeInOrder()
{
    QFETCH(bool, secondReader);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(qint64, cutAt);
    QFETCH(AtCut, atCut);

    FakeFile file{sampleText(40 * blockBytes + 777), cutAt, atCut};
    const std::atomic<bool> stopping = false;
    for (int round = 0; round < 2; ++round) {
        TextBlockSource source([&file](qint64 offset, char *buffer, qsizetype capacity) {
            return file.read(offset, buffer, capacity);
        }, start, end, secondReader, stopping);
        const Taken taken = takeAll(source);
        const qint64 fileEnd = cutAt >= 0 && atCut != AtCut::GoesOn ? cutAt : file.bytes.size();
        if (atCut == AtCut::Fails) {
            QCOMPARE(taken.lastRead, -1);
            QVERIFY(taken.bytes.size() <= fileEnd - start);
            QCOMPARE(taken.bytes, file.bytes.mid(start, taken.bytes.size()));
        } else {
            QCOMPARE(taken.bytes, file.bytes.mid(start, std::min(end, fileEnd) - start));
        }
    }
}

// Reads after the first one last until the job is stopped: the stop ends
// the blocks at once, with no wait for reads not under way.
void TestTextBlockSource::stopWhileReadsTakeLong()
{
    std::atomic<bool> stopping = false;
    TextBlockSource source([&stopping](qint64 offset, char *buffer, qsizetype capacity) {
        for (int waited = 0; offset > 0 && waited < 10000 && !stopping; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::memset(buffer, 'x', size_t(capacity));
        return qint64(capacity);
    }, 0, 100 * blockBytes, true, stopping);
    QElapsedTimer waited;
    waited.start();
    std::thread stopper([&stopping] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stopping = true;
    });
    int blocks = 0;
    while (source.next() != nullptr)
        ++blocks;
    stopper.join();
    QVERIFY(blocks < 10);
    QVERIFY(waited.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(TestTextBlockSource)
#include "tst_textblocksource.moc"
