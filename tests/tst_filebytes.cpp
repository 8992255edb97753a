// Reading whole files for the viewer and the animation: only regular files,
// never blocking, within the limits the reader sets.
#include "AviWriter.h"
#include "TestTree.h"
#include "system/files/FileBytes.h"
#include "system/media/ClipFile.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// The files the reading meets, by name in the tree.
void makeFiles(TestTree &tree)
{
    // The tree holds a 12-byte file, a folder, a FIFO, a link to /dev/null named "device" and a
    // sparse file of 2^33 + 1 bytes that starts with "head".
    tree.file("small", "twelve bytes");
    tree.folder(QStringLiteral("folder"));
    tree.fifo("fifo");
    tree.link("/dev/null", "device");
    tree.sparseFile("huge", (qint64(1) << 33) + 1, "head");
}

} // namespace

class FileBytesTest : public QObject {
    Q_OBJECT

private slots:
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void clipsAreReadOnlyFromSmallRegularFiles_data();
    void clipsAreReadOnlyFromSmallRegularFiles();
};

// readFileBytes gives the first maxBytes of any regular file. readSmallFile gives nothing when the
// file is longer than maxBytes, and a file exactly maxBytes long still counts as small. Both give
// nothing for a missing file, a folder, a FIFO or a device.
void FileBytesTest::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<std::optional<QByteArray>>("whole");
    QTest::addColumn<std::optional<QByteArray>>("small");

    const std::optional<QByteArray> none;
    QTest::newRow("a small file") << QByteArray("small") << qint64(100) << std::optional<QByteArray>("twelve bytes")
                                  << std::optional<QByteArray>("twelve bytes");
    QTest::newRow("just small enough") << QByteArray("small") << qint64(12) << std::optional<QByteArray>("twelve bytes")
                                       << std::optional<QByteArray>("twelve bytes");
    QTest::newRow("too large: its start, or nothing")
        << QByteArray("small") << qint64(6) << std::optional<QByteArray>("twelve") << none;
    QTest::newRow("a huge file is not read")
        << QByteArray("huge") << qint64(4) << std::optional<QByteArray>("head") << none;
    QTest::newRow("missing") << QByteArray("missing") << qint64(100) << none << none;
    QTest::newRow("a folder") << QByteArray("folder") << qint64(100) << none << none;
    QTest::newRow("a FIFO") << QByteArray("fifo") << qint64(100) << none << none;
    QTest::newRow("a device") << QByteArray("device") << qint64(100) << none << none;
}

void FileBytesTest::readsOnlyRegularFiles()
{
    QFETCH(QByteArray, name);
    QFETCH(qint64, maxBytes);
    QFETCH(std::optional<QByteArray>, whole);
    QFETCH(std::optional<QByteArray>, small);

    TestTree tree;
    makeFiles(tree);
    const QByteArray path = tree.nativePath(name);
    // rescue is kept for the whole timed section, which includes both reads of the FIFO.
    const FifoRescue rescue(tree.nativePath("fifo"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(readFileBytes(path, maxBytes), whole);
    QCOMPARE(readSmallFile(path, maxBytes), small);
    // Two seconds bounds both reads, so neither may wait on the FIFO or read the huge file.
    QVERIFY2(clock.elapsed() < 2000, "blocked on a file");
}

void FileBytesTest::clipsAreReadOnlyFromSmallRegularFiles_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("loads");

    QTest::newRow("a clip") << QByteArray("clip.avi") << true;
    QTest::newRow("a FIFO") << QByteArray("fifo") << false;
    QTest::newRow("a clip's start in a huge file") << QByteArray("huge.avi") << false;
    QTest::newRow("missing") << QByteArray("missing.avi") << false;
}

void FileBytesTest::clipsAreReadOnlyFromSmallRegularFiles()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, loads);

    TestTree tree;
    makeFiles(tree);
    QFile shipped(shippedClipPath());
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray clip = shipped.readAll();
    tree.file("clip.avi", clip);
    // huge.avi starts with the real clip's bytes, so only its size, one byte over maxClipBytes,
    // can turn it away.
    tree.sparseFile("huge.avi", ClipFile::maxClipBytes + 1, clip);
    const FifoRescue rescue(tree.nativePath("fifo"));

    QElapsedTimer clock;
    clock.start();
    QString error;
    const QString path = tree.path(QString::fromLatin1(name));
    QCOMPARE(ClipFile::load(path, &error).has_value(), loads);
    QVERIFY2(clock.elapsed() < 2000, "blocked on a file");
    // A failed load leaves an error that names the path. A successful one leaves the error without
    // it.
    QCOMPARE(error.contains(path), !loads);
}

QTEST_MAIN(FileBytesTest)
#include "tst_filebytes.moc"
