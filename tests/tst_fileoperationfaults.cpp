// The file-operation service when the world changes under it: sources that
// vanish or change, a destination that turns read-only or fills up, a cancel
// at any point of a request, and a move whose process is killed. Whatever
// happens, every byte of the sources stays in a source or in a complete
// copy, and no work file is left behind. Sources and destination lie on
// two small tmpfs mounts, which takes root; the tests are skipped otherwise.
#include "FileOperationUser.h"
#include "KilledMoveChild.h"
#include "ScratchFiles.h"
#include "system/fileops/GioFileOperationService.h"
#include "widgets/FileOperationDialogs.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStorageInfo>
#include <QThread>

#include <climits>
#include <cstring>
#include <utility>

using Operation = FileOperationRequest::Operation;
namespace Names = FileOperationDialogNames;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// More than two of the copier's chunks, so that its copy takes three steps.
constexpr qint64 bigFileBytes = 17 * mebibyte;

// ---- What the sources held, and where it went -------------------------------

bool isWorkName(const QByteArray &name)
{
    return name.contains(".tarn-partial-") || name.contains(".tarn-replaced-");
}

QByteArray linkTarget(const QByteArray &path)
{
    char target[PATH_MAX];
    const ssize_t size = readlink(path.constData(), target, sizeof target);
    return size < 0 ? QByteArray() : QByteArray(target, size);
}

// The content hash of every file below `root` (a link's hash is that of
// its target text), by path relative to `root`; work files apart.
void collectHashes(const QByteArray &root, const QByteArray &relative, QMap<QByteArray, QByteArray> &hashes,
                   QList<QByteArray> &workFiles)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    for (const QByteArray &name : namesIn(folder)) {
        const QByteArray childRelative = relative.isEmpty() ? name : relative + '/' + name;
        const QByteArray path = root + '/' + childRelative;
        const struct stat facts = factsOf(path);
        if (isWorkName(name))
            workFiles.append(path);
        else if (S_ISDIR(facts.st_mode))
            collectHashes(root, childRelative, hashes, workFiles);
        else if (S_ISLNK(facts.st_mode))
            hashes.insert(childRelative, "-> " + linkTarget(path));
        else
            hashes.insert(childRelative, QCryptographicHash::hash(readFile(path), QCryptographicHash::Md5));
    }
}

struct TreeState {
    QMap<QByteArray, QByteArray> hashes;
    QList<QByteArray> workFiles;
};

TreeState stateOf(const QByteArray &root)
{
    TreeState state;
    collectHashes(root, {}, state.hashes, state.workFiles);
    return state;
}

// Every file the sources held is whole in the source or in the copy, and
// nothing in either is a cut-off version of it. No work file is left
// either, but for those a killed process could not remove.
void verifyNothingLost(const QMap<QByteArray, QByteArray> &before, const QByteArray &from, const QByteArray &to,
                       bool killed = false)
{
    const TreeState sources = stateOf(from);
    const TreeState copies = stateOf(to);
    for (auto file = before.cbegin(); file != before.cend(); ++file) {
        const auto kept = sources.hashes.constFind(file.key());
        const auto copied = copies.hashes.constFind(file.key());
        const bool isKept = kept != sources.hashes.cend();
        const bool isCopied = copied != copies.hashes.cend();
        QVERIFY2(isKept || isCopied, "lost: " + file.key());
        QVERIFY2(!isKept || *kept == file.value(), "source changed: " + file.key());
        QVERIFY2(!isCopied || *copied == file.value(), "incomplete copy: " + file.key());
    }
    QCOMPARE(sources.workFiles, QList<QByteArray>());
    if (!killed)
        QCOMPARE(copies.workFiles, QList<QByteArray>());
    for (const QByteArray &left : copies.workFiles)
        qInfo("left after the kill: %s", left.constData());
}

// `size` bytes that differ from those of another seed and along the way.
QByteArray pattern(qint64 size, char seed)
{
    QByteArray block(4099, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(seed + i * 7);
    return block.repeated(size / block.size() + 1).left(size);
}

// Small files, a big one, a folder and a last small file, in `folder`;
// returns the items, in the order of a request.
QList<QByteArray> makeSources(const QByteArray &folder)
{
    const QList<QByteArray> items{folder + "/first.txt", folder + "/second.txt", folder + "/big.bin", folder + "/tree",
                                  folder + "/last.txt"};
    writeFile(items[0], pattern(100 * 1024, 'a'));
    writeFile(items[1], pattern(2 * mebibyte, 'b'));
    writeFile(items[2], pattern(bigFileBytes, 'c'));
    mkdir(items[3].constData(), 0755);
    mkdir(items[3] + "/sub", 0755);
    writeFile(items[3] + "/one.txt", pattern(200 * 1024, 'd'));
    writeFile(items[3] + "/sub/two.bin", pattern(2 * mebibyte, 'e'));
    symlink("one.txt", items[3] + "/link");
    writeFile(items[4], pattern(50 * 1024, 'f'));
    return items;
}

// The sources of makeSources on a small file system of their own, and a
// destination on another, so that every move copies. Mounting takes root.
struct CrossMountScene {
    explicit CrossMountScene(const char *destinationOptions = "size=64m")
        : to(destinationOptions)
    {
        if (isMounted()) {
            sources = makeSources(from.path());
            before = stateOf(from.path()).hashes;
        }
    }
    bool isMounted() const { return from.isMounted() && to.isMounted(); }

    ScratchMount from{"size=64m"};
    ScratchMount to;
    QList<QByteArray> sources;
    QMap<QByteArray, QByteArray> before; // the hash of each source file
};

// Holds the worker in the chunk observer until the user has pressed
// Cancel in the progress window, so that the cancel lands at that chunk.
void waitForClick(const User &user)
{
    QElapsedTimer waited;
    waited.start();
    while (user.clicks() == 0 && waited.elapsed() < 20000)
        QThread::msleep(5);
}

} // namespace

class TestFileOperationFaults : public QObject {
    Q_OBJECT
private slots:
    void vanishingSource_data();
    void vanishingSource();
    void changingSourceIsKept_data();
    void changingSourceIsKept();
    void unchangedHardLinksAreMoved();
    void destinationTurnsReadOnly_data();
    void destinationTurnsReadOnly();
    void destinationFillsUp_data();
    void destinationFillsUp();
    void cancelAtAnyPoint_data();
    void cancelAtAnyPoint();
    void copiesOnDiskBeforeSourcesGo();
    void killedMove_data();
    void killedMove();
};

// ---- Sources that vanish or change ------------------------------------------------------

void TestFileOperationFaults::vanishingSource_data()
{
    // Removed while the copy of the item `during` runs, before the worker
    // reaches it.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("during");
    QTest::addColumn<QByteArray>("vanishing");
    // A folder's entries are listed before its files are copied, in no set
    // order: the one removed may have been copied already.
    QTest::addColumn<bool>("mayBeCopied");
    const int copy = int(Operation::Copy);
    const int move = int(Operation::Move);
    QTest::newRow("copy, a later file") << copy << QByteArray("first.txt") << QByteArray("last.txt") << false;
    QTest::newRow("move, a later folder") << move << QByteArray("big.bin") << QByteArray("tree") << false;
    QTest::newRow("copy, a file in the folder being copied")
        << copy << QByteArray("tree") << QByteArray("tree/one.txt") << true;
    QTest::newRow("move, a file in the folder being moved")
        << move << QByteArray("tree") << QByteArray("tree/one.txt") << true;
}

void TestFileOperationFaults::vanishingSource()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, during);
    QFETCH(QByteArray, vanishing);
    QFETCH(bool, mayBeCopied);
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    const QByteArray gone = scene.from.path() + '/' + vanishing;
    QMap<QByteArray, QByteArray> before = scene.before;
    before.removeIf([&](const auto &file) { return file.key().startsWith(vanishing); });
    User user({{Names::error, Names::skipButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&](const QByteArray &source, qint64) {
        if (source == scene.from.path() + '/' + during)
            removeAll(gone);
    });
    service.run(request(Operation(operation), scene.sources, scene.to.path()));
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY(user.answeredAll() || mayBeCopied);
    if (user.answeredAll())
        QVERIFY2(user.texts.first().contains(QString::fromUtf8(vanishing)), qPrintable(user.texts.first()));
    verifyNothingLost(before, scene.from.path(), scene.to.path());
    QVERIFY(exists(scene.to.path() + "/last.txt") || vanishing == "last.txt");
}

void TestFileOperationFaults::changingSourceIsKept_data()
{
    // While the copy of the item `during` runs in a move across file systems,
    // `changed` grows or is written anew: the copy misses the change, so
    // the source must stay.
    QTest::addColumn<QByteArray>("during");
    QTest::addColumn<QByteArray>("changed");
    QTest::addColumn<bool>("grows");
    QTest::newRow("a file grows") << QByteArray("big.bin") << QByteArray("big.bin") << true;
    QTest::newRow("a file is replaced") << QByteArray("big.bin") << QByteArray("big.bin") << false;
    QTest::newRow("a file is added to a folder") << QByteArray("tree") << QByteArray("tree/sub/added.txt") << false;
}

void TestFileOperationFaults::changingSourceIsKept()
{
    QFETCH(QByteArray, during);
    QFETCH(QByteArray, changed);
    QFETCH(bool, grows);
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    QMap<QByteArray, QByteArray> unchanged = scene.before;
    unchanged.remove(changed);
    const QByteArray changedPath = scene.from.path() + '/' + changed;
    const QByteArray newContent = pattern(mebibyte, 'z');
    User user({{Names::error, Names::skipButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&, done = false](const QByteArray &source, qint64) mutable {
        if (source != scene.from.path() + '/' + during || std::exchange(done, true))
            return;
        if (grows) {
            QFile grown(QFile::decodeName(changedPath));
            QVERIFY(grown.open(QIODevice::Append) && grown.write(newContent) == newContent.size());
        } else {
            QVERIFY(writeFile(changedPath + ".new", newContent));
            QVERIFY(rename(changedPath + ".new", changedPath) == 0);
        }
    });
    const QByteArray latest = (grows ? readFile(changedPath) : QByteArray()) + newContent;
    service.run(request(Operation::Move, scene.sources, scene.to.path()));
    // A file added to a folder may still be listed, and then moved.
    const bool kept = readFile(changedPath) == latest;
    QVERIFY2(kept || (!grows && readFile(scene.to.path() + '/' + changed) == latest), "lost: " + changed);
    verifyNothingLost(unchanged, scene.from.path(), scene.to.path());
    QCOMPARE(user.unexpected, QStringList());
    QCOMPARE(user.answeredAll(), kept);
    if (kept)
        QVERIFY2(user.texts.first().contains(QString::fromUtf8(changed.split('/').first())),
                 qPrintable(user.texts.first()));
}

// Removing one name of a file changes its link count and so its change
// time, which is no change of what was copied.
void TestFileOperationFaults::unchangedHardLinksAreMoved()
{
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    const QByteArray tree = scene.from.path() + "/tree";
    QVERIFY(link(tree + "/one.txt", tree + "/sub/one again.txt") == 0);
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Move, {tree}, scene.to.path()));
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY(!exists(tree));
    QCOMPARE(readFile(scene.to.path() + "/tree/sub/one again.txt"), readFile(scene.to.path() + "/tree/one.txt"));
}

// ---- A destination that changes ------------------------------------------------

void TestFileOperationFaults::destinationTurnsReadOnly_data()
{
    // The destination turns read-only while the user is asked about a name
    // that is taken there, so the rest of the request meets it read-only.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("conflictButton");
    QTest::newRow("copy, replace") << int(Operation::Copy) << QString(Names::replaceButton);
    QTest::newRow("move, keep both") << int(Operation::Move) << QString(Names::keepBothButton);
}

void TestFileOperationFaults::destinationTurnsReadOnly()
{
    QFETCH(int, operation);
    QFETCH(QString, conflictButton);
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    QMap<QByteArray, QByteArray> before = scene.before;
    const QByteArray taken = before.take("second.txt");
    QVERIFY(writeFile(scene.to.path() + "/second.txt", "old"));
    User user({{Names::conflict, conflictButton, false, [&] { QVERIFY(scene.to.makeReadOnly()); }},
               {Names::error, Names::skipAllButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), scene.sources, scene.to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.last().contains(QString::fromUtf8(std::strerror(EROFS))), qPrintable(user.texts.last()));
    verifyNothingLost(before, scene.from.path(), scene.to.path());
    QCOMPARE(namesIn(scene.to.path()), QList<QByteArray>({"first.txt", "second.txt"}));
    QCOMPARE(readFile(scene.to.path() + "/second.txt"), QByteArray("old"));
    QCOMPARE(stateOf(scene.from.path()).hashes.value("second.txt"), taken);
}

void TestFileOperationFaults::destinationFillsUp_data()
{
    // The destination fills up on its own, or another program takes all
    // but `spareBytes` of it while the first file is copied.
    QTest::addColumn<int>("operation");
    QTest::addColumn<qint64>("spareBytes");
    QTest::newRow("copy, full during a big file") << int(Operation::Copy) << qint64(-1);
    QTest::newRow("move, filled by another program") << int(Operation::Move) << qint64(mebibyte + mebibyte / 2);
}

void TestFileOperationFaults::destinationFillsUp()
{
    QFETCH(int, operation);
    QFETCH(qint64, spareBytes);
    CrossMountScene scene("size=8m");
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    User user({{Names::error, Names::skipAllButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&, filled = false](const QByteArray &, qint64) mutable {
        if (spareBytes < 0 || std::exchange(filled, true))
            return;
        const QStorageInfo space(QFile::decodeName(scene.to.path()));
        const int fd = ::open(scene.to.path() + "/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0 && posix_fallocate(fd, 0, space.bytesAvailable() - spareBytes) == 0);
        ::close(fd);
    });
    service.run(request(Operation(operation), scene.sources, scene.to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.first().contains(QString::fromUtf8(std::strerror(ENOSPC))), qPrintable(user.texts.first()));
    verifyNothingLost(scene.before, scene.from.path(), scene.to.path());
    QVERIFY(exists(scene.to.path() + "/last.txt"));
    QVERIFY(!exists(scene.to.path() + "/big.bin"));
}

// ---- Cancel ----------------------------------------------------------------------

void TestFileOperationFaults::cancelAtAnyPoint_data()
{
    // The user cancels at the first chunk copied of `item`, or at its last.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("atEnd");
    const int copy = int(Operation::Copy);
    const int move = int(Operation::Move);
    QTest::newRow("copy, first file") << copy << QByteArray("first.txt") << false;
    QTest::newRow("copy, during a big file") << copy << QByteArray("big.bin") << false;
    QTest::newRow("copy, inside a folder") << copy << QByteArray("tree") << false;
    QTest::newRow("copy, last file") << copy << QByteArray("last.txt") << false;
    QTest::newRow("move, middle file") << move << QByteArray("second.txt") << false;
    QTest::newRow("move, during a big file") << move << QByteArray("big.bin") << false;
    // The copy is complete, so the source is removed all the same.
    QTest::newRow("move, as its sources are removed") << move << QByteArray("big.bin") << true;
    QTest::newRow("move, inside a folder") << move << QByteArray("tree") << false;
}

void TestFileOperationFaults::cancelAtAnyPoint()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, item);
    QFETCH(bool, atEnd);
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    const QByteArray cancelled = scene.from.path() + '/' + item;
    const qint64 cancelledSize = factsOf(cancelled).st_size;
    User user({{Names::progress, Names::cancelButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&](const QByteArray &source, qint64 copied) {
        if (source == cancelled && (!atEnd || copied == cancelledSize))
            waitForClick(user);
    });
    service.run(request(Operation(operation), scene.sources, scene.to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    verifyNothingLost(scene.before, scene.from.path(), scene.to.path());
    if (item != "last.txt")
        QVERIFY(!exists(scene.to.path() + "/last.txt"));
}

// ---- A power cut ------------------------------------------------------------------

// A move across file systems removes no source before the copies are
// written to the disk, which a power cut would otherwise lose.
void TestFileOperationFaults::copiesOnDiskBeforeSourcesGo()
{
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    QList<QByteArray> synced;
    service.setSyncObserver([&](const QList<QByteArray> &sources) {
        for (const QByteArray &source : sources)
            QVERIFY2(exists(source), "removed before the sync: " + source);
        synced += sources;
    });
    service.run(request(Operation::Move, scene.sources, scene.to.path()));
    QCOMPARE(user.unexpected, QStringList());
    QCOMPARE(synced, scene.sources);
    QCOMPARE(namesIn(scene.from.path()), QList<QByteArray>());
    verifyNothingLost(scene.before, scene.from.path(), scene.to.path());
}

// ---- A killed move ------------------------------------------------------------------

void TestFileOperationFaults::killedMove_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("folder"); // below the source folder, or "to" for the destination
    QTest::addColumn<QByteArray>("name");
    // Whether the destination's file system lets the child write files
    // without a name (O_TMPFILE).
    QTest::addColumn<bool>("unnamedFiles");
    QTest::newRow("copying a big file") << int(KillPoint::Chunk) << QByteArray() << QByteArray("big.bin") << true;
    QTest::newRow("a small file named") << int(KillPoint::Created) << QByteArray("to") << QByteArray("first.txt")
                                        << true;
    QTest::newRow("a big file's work name")
        << int(KillPoint::Created) << QByteArray("to") << QByteArray(".big.bin.tarn-partial-*") << true;
    QTest::newRow("a big file named") << int(KillPoint::Created) << QByteArray("to") << QByteArray("big.bin") << true;
    QTest::newRow("a folder's work name")
        << int(KillPoint::Created) << QByteArray("to") << QByteArray(".tree.tarn-partial-*") << true;
    QTest::newRow("a folder named") << int(KillPoint::Created) << QByteArray("to") << QByteArray("tree") << true;
    QTest::newRow("first source removed")
        << int(KillPoint::Removed) << QByteArray("") << QByteArray("first.txt") << true;
    QTest::newRow("big source removed") << int(KillPoint::Removed) << QByteArray("") << QByteArray("big.bin") << true;
    QTest::newRow("removing a folder's sources")
        << int(KillPoint::Removed) << QByteArray("tree") << QByteArray("*") << true;
    QTest::newRow("a small file named, no unnamed files")
        << int(KillPoint::Created) << QByteArray("to") << QByteArray("first.txt") << false;
    QTest::newRow("copying a small file, no unnamed files")
        << int(KillPoint::Chunk) << QByteArray() << QByteArray("first.txt") << false;
    QTest::newRow("copying a folder, no unnamed files")
        << int(KillPoint::Chunk) << QByteArray() << QByteArray("tree") << false;
}

void TestFileOperationFaults::killedMove()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(bool, unnamedFiles);
    CrossMountScene scene;
    if (!scene.isMounted())
        QSKIP("mounting a tmpfs takes root");
    QStringList arguments{QString::fromLatin1(killedMoveArgument), QString::number(kind),
                          QString::number(unnamedFiles)};
    arguments << QFile::decodeName(folder == "to" ? scene.to.path() : scene.from.path() + '/' + folder);
    arguments << QFile::decodeName(name) << QFile::decodeName(scene.to.path());
    for (const QByteArray &source : scene.sources)
        arguments << QFile::decodeName(source);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    verifyNothingLost(scene.before, scene.from.path(), scene.to.path(), true);
    // The next request into the destination removes what the crash left.
    const QByteArray next = scene.from.path() + "/next.txt";
    QVERIFY(writeFile(next, "next"));
    SilentUi ui;
    GioFileOperationService(ui).run(request(Operation::Copy, {next}, scene.to.path()));
    QCOMPARE(readFile(scene.to.path() + "/next.txt"), QByteArray("next"));
    QCOMPARE(stateOf(scene.to.path()).workFiles, QList<QByteArray>());
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], killedMoveArgument) == 0)
        return runKilledMove(argc, argv);
    QApplication app(argc, argv);
    TestFileOperationFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileoperationfaults.moc"
