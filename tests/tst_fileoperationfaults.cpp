// The file-operation service when the world changes under it: sources that
// vanish or change, a destination that turns read-only or fills up, a cancel
// at any point of a request, and a move whose process is killed. Whatever
// happens, every byte of the sources stays in a source or in a complete
// copy, and no work file is left behind. A second file system is a tmpfs,
// which takes root to mount; those tests are skipped otherwise.
#include "FileOperationUser.h"
#include "ScratchFiles.h"
#include "system/fileops/GioFileOperationService.h"
#include "widgets/FileOperationDialogs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStorageInfo>
#include <QThread>

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>
#include <utility>

#include <fnmatch.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>

using Operation = FileOperationRequest::Operation;
namespace Names = FileOperationDialogNames;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// Larger than the copier's chunk, so that the copy of it takes three steps.
constexpr qint64 bigFileBytes = 20 * mebibyte;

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
            hashes.insert(childRelative, QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256));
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
// nothing in either is a cut-off version of it.
void verifyNothingLost(const QMap<QByteArray, QByteArray> &before, const QByteArray &from, const QByteArray &to)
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
}

void verifyNoWorkFiles(const QByteArray &from, const QByteArray &to)
{
    QCOMPARE(stateOf(from).workFiles, QList<QByteArray>());
    QCOMPARE(stateOf(to).workFiles, QList<QByteArray>());
}

QByteArray pattern(qint64 size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 12));
    return bytes;
}

// Small files, a big one, a folder and a last small file, in `folder`;
// returns the items, in the order of a request.
QList<QByteArray> makeSources(const QByteArray &folder)
{
    const QList<QByteArray> items{folder + "/first.txt", folder + "/second.txt", folder + "/big.bin", folder + "/tree",
                                  folder + "/last.txt"};
    writeFile(items[0], pattern(100 * 1024, 'a'));
    writeFile(items[1], pattern(3 * mebibyte, 'b'));
    writeFile(items[2], pattern(bigFileBytes, 'c'));
    mkdir(items[3].constData(), 0755);
    mkdir(items[3] + "/sub", 0755);
    writeFile(items[3] + "/one.txt", pattern(200 * 1024, 'd'));
    writeFile(items[3] + "/sub/two.bin", pattern(2 * mebibyte, 'e'));
    symlink("one.txt", items[3] + "/link");
    writeFile(items[4], pattern(50 * 1024, 'f'));
    return items;
}

void removeAll(const QByteArray &path)
{
    nftw(
        path.constData(), [](const char *entry, const struct stat *, int, FTW *) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// Holds the worker in the chunk observer until the user has pressed
// Cancel in the progress window, so that the cancel lands at that chunk.
void waitForClick(const User &user)
{
    QElapsedTimer waited;
    waited.start();
    while (user.clicks() == 0 && waited.elapsed() < 20000)
        QThread::msleep(5);
}

// ---- A move in a process of its own, killed on the way ------------------------

constexpr char killedMoveArgument[] = "--killed-move";

// Where the child kills itself: at the first chunk copied of a file whose
// name matches the wildcard `name`, or as soon as a name that matches it
// is created in, or removed from, `folder`.
struct KillPoint {
    enum Kind { Chunk, Created, Removed };
    Kind kind = Chunk;
    QByteArray folder;
    QByteArray name;

    bool matches(const QByteArray &fileName) const { return fnmatch(name.constData(), fileName.constData(), 0) == 0; }
};

// A user who is never asked anything in the child: every question ends
// the request, and progress goes unseen.
class SilentUi : public FileOperationUi {
public:
    bool confirmDelete(const QList<QByteArray> &, bool) override { return false; }
    FileOperationRules::Answer<FileOperationRules::ConflictChoice> askConflict(const FileConflict &) override
    {
        return {FileOperationRules::ConflictChoice::Cancel};
    }
    FileOperationRules::Answer<FileOperationRules::PermanentDeleteChoice> askPermanentDelete(const QByteArray &,
                                                                                             const QString &) override
    {
        return {FileOperationRules::PermanentDeleteChoice::Cancel};
    }
    FileOperationRules::Answer<FileOperationRules::ErrorChoice>
    reportError(FileOperationRequest::Operation, const QByteArray &, const QString &, bool) override
    {
        return {FileOperationRules::ErrorChoice::Cancel};
    }
    void beginProgress(FileOperationRequest::Operation, std::function<void()>) override {}
    void updateProgress(const FileOperationProgress &) override {}
    void endProgress() override {}
};

// Kills this process at the first event of the file system that matches
// `point`. Events are queued when they happen, so one that happened before
// the move returned is still seen when `finish()` wakes the watcher.
class FileEventKiller {
public:
    explicit FileEventKiller(const KillPoint &point)
        : point_(point)
        , watch_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
        , finished_(eventfd(0, EFD_CLOEXEC))
    {
        const uint32_t mask = point.kind == KillPoint::Created ? IN_CREATE | IN_MOVED_TO : IN_DELETE;
        if (inotify_add_watch(watch_, point.folder.constData(), mask) < 0)
            std::abort();
        thread_ = std::thread([this] { watch(); });
    }
    ~FileEventKiller()
    {
        const uint64_t one = 1;
        if (write(finished_, &one, sizeof one) != sizeof one)
            std::abort();
        thread_.join();
        close(watch_);
        close(finished_);
    }

private:
    void watch()
    {
        pollfd fds[2] = {{watch_, POLLIN, 0}, {finished_, POLLIN, 0}};
        for (;;) {
            poll(fds, 2, -1);
            killOnMatch();
            if (fds[1].revents)
                return;
        }
    }

    void killOnMatch()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(watch_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len && point_.matches(event->name))
                    kill(getpid(), SIGKILL);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    }

    KillPoint point_;
    int watch_;
    int finished_;
    std::thread thread_;
};

// The child's part: argv holds the kill point, the destination and the
// sources.
int runKilledMove(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const KillPoint point{KillPoint::Kind(arguments.value(2).toInt()), QFile::encodeName(arguments.value(3)),
                          QFile::encodeName(arguments.value(4))};
    FileOperationRequest request;
    request.operation = Operation::Move;
    request.destinationFolder = QFile::encodeName(arguments.value(5));
    for (const QString &source : arguments.mid(6))
        request.sources.append(QFile::encodeName(source));
    SilentUi ui;
    GioFileOperationService service(ui);
    if (point.kind == KillPoint::Chunk) {
        service.setChunkObserver([&](const QByteArray &source, qint64) {
            if (point.matches(source.mid(source.lastIndexOf('/') + 1)))
                kill(getpid(), SIGKILL);
        });
        service.run(request);
    } else {
        const FileEventKiller killer(point);
        service.run(request);
    }
    return 0;
}

} // namespace

class TestFileOperationFaults : public QObject {
    Q_OBJECT
private slots:
    void vanishingSource_data();
    void vanishingSource();
    void changingSourceIsKept_data();
    void changingSourceIsKept();
    void destinationTurnsReadOnly_data();
    void destinationTurnsReadOnly();
    void destinationFillsUp_data();
    void destinationFillsUp();
    void cancelAtAnyPoint_data();
    void cancelAtAnyPoint();
    void killedMove_data();
    void killedMove();
};

// ---- Sources that vanish ------------------------------------------------------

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
    for (const Operation operation : {Operation::Copy, Operation::Move}) {
        const char *verb = operation == Operation::Copy ? "copy" : "move";
        QTest::addRow("%s, a later file", verb)
            << int(operation) << QByteArray("first.txt") << QByteArray("last.txt") << false;
        QTest::addRow("%s, a later folder", verb)
            << int(operation) << QByteArray("big.bin") << QByteArray("tree") << false;
        QTest::addRow("%s, a file in the folder being copied", verb)
            << int(operation) << QByteArray("tree") << QByteArray("tree/one.txt") << true;
    }
}

void TestFileOperationFaults::vanishingSource()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, during);
    QFETCH(QByteArray, vanishing);
    QFETCH(bool, mayBeCopied);
    ScratchMount other("size=64m");
    if (!other.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QList<QByteArray> sources = makeSources(from.path());
    const QByteArray gone = from.path() + '/' + vanishing;
    QMap<QByteArray, QByteArray> before = stateOf(from.path()).hashes;
    before.removeIf([&](const auto &file) { return file.key().startsWith(vanishing); });
    User user({{Names::error, Names::skipButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&](const QByteArray &source, qint64) {
        if (source == from.path() + '/' + during)
            removeAll(gone);
    });
    service.run(request(Operation(operation), sources, other.path()));
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY(user.answeredAll() || mayBeCopied);
    if (user.answeredAll())
        QVERIFY2(user.texts.first().contains(QString::fromUtf8(vanishing)), qPrintable(user.texts.first()));
    verifyNothingLost(before, from.path(), other.path());
    verifyNoWorkFiles(from.path(), other.path());
    QVERIFY(exists(other.path() + "/last.txt") || vanishing == "last.txt");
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
    ScratchMount other("size=64m");
    if (!other.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QList<QByteArray> sources = makeSources(from.path());
    QMap<QByteArray, QByteArray> unchanged = stateOf(from.path()).hashes;
    unchanged.remove(changed);
    const QByteArray changedPath = from.path() + '/' + changed;
    const QByteArray newContent = pattern(mebibyte, 'z');
    User user({{Names::error, Names::skipButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&, done = false](const QByteArray &source, qint64) mutable {
        if (source != from.path() + '/' + during || std::exchange(done, true))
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
    service.run(request(Operation::Move, sources, other.path()));
    // A file added to a folder may still be listed, and then moved.
    const bool kept = readFile(changedPath) == latest;
    QVERIFY2(kept || (!grows && readFile(other.path() + '/' + changed) == latest), "lost: " + changed);
    verifyNothingLost(unchanged, from.path(), other.path());
    verifyNoWorkFiles(from.path(), other.path());
    QCOMPARE(user.unexpected, QStringList());
    QCOMPARE(user.answeredAll(), kept);
    if (kept)
        QVERIFY2(user.texts.first().contains(QString::fromUtf8(changed.split('/').first())),
                 qPrintable(user.texts.first()));
}

// ---- A destination that changes ------------------------------------------------

void TestFileOperationFaults::destinationTurnsReadOnly_data()
{
    // The destination turns read-only while the user is asked about a name
    // that is taken there, so the rest of the request meets it read-only.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("conflictButton");
    for (const Operation operation : {Operation::Copy, Operation::Move}) {
        const char *verb = operation == Operation::Copy ? "copy" : "move";
        QTest::addRow("%s, replace", verb) << int(operation) << QString(Names::replaceButton);
        QTest::addRow("%s, keep both", verb) << int(operation) << QString(Names::keepBothButton);
    }
}

void TestFileOperationFaults::destinationTurnsReadOnly()
{
    QFETCH(int, operation);
    QFETCH(QString, conflictButton);
    ScratchMount other("size=64m");
    if (!other.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QList<QByteArray> sources = makeSources(from.path());
    QMap<QByteArray, QByteArray> before = stateOf(from.path()).hashes;
    const QByteArray taken = before.take("second.txt");
    QVERIFY(writeFile(other.path() + "/second.txt", "old"));
    User user({{Names::conflict, conflictButton, false, [&] { QVERIFY(other.makeReadOnly()); }},
               {Names::error, Names::skipAllButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), sources, other.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.last().contains(QString::fromUtf8(std::strerror(EROFS))), qPrintable(user.texts.last()));
    verifyNothingLost(before, from.path(), other.path());
    verifyNoWorkFiles(from.path(), other.path());
    QCOMPARE(namesIn(other.path()), QList<QByteArray>({"first.txt", "second.txt"}));
    QCOMPARE(readFile(other.path() + "/second.txt"), QByteArray("old"));
    QCOMPARE(stateOf(from.path()).hashes.value("second.txt"), taken);
}

void TestFileOperationFaults::destinationFillsUp_data()
{
    // The destination fills up on its own, or another program takes all
    // but `spareBytes` of it while the first file is copied.
    QTest::addColumn<int>("operation");
    QTest::addColumn<qint64>("spareBytes");
    for (const Operation operation : {Operation::Copy, Operation::Move}) {
        const char *verb = operation == Operation::Copy ? "copy" : "move";
        QTest::addRow("%s, full during a big file", verb) << int(operation) << qint64(-1);
        QTest::addRow("%s, filled by another program", verb) << int(operation) << qint64(mebibyte + mebibyte / 2);
    }
}

void TestFileOperationFaults::destinationFillsUp()
{
    QFETCH(int, operation);
    QFETCH(qint64, spareBytes);
    ScratchMount small("size=8m");
    if (!small.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QList<QByteArray> sources = makeSources(from.path());
    const QMap<QByteArray, QByteArray> before = stateOf(from.path()).hashes;
    User user({{Names::error, Names::skipAllButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&, filled = false](const QByteArray &, qint64) mutable {
        if (spareBytes < 0 || std::exchange(filled, true))
            return;
        const QStorageInfo space(QFile::decodeName(small.path()));
        const int fd = ::open(small.path() + "/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0 && posix_fallocate(fd, 0, space.bytesAvailable() - spareBytes) == 0);
        ::close(fd);
    });
    service.run(request(Operation(operation), sources, small.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.first().contains(QString::fromUtf8(std::strerror(ENOSPC))), qPrintable(user.texts.first()));
    verifyNothingLost(before, from.path(), small.path());
    verifyNoWorkFiles(from.path(), small.path());
    QVERIFY(exists(small.path() + "/last.txt"));
    QVERIFY(!exists(small.path() + "/big.bin"));
}

// ---- Cancel ----------------------------------------------------------------------

void TestFileOperationFaults::cancelAtAnyPoint_data()
{
    // The user cancels at the first chunk copied of `item`, or at its last.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("atEnd");
    for (const Operation operation : {Operation::Copy, Operation::Move}) {
        const char *verb = operation == Operation::Copy ? "copy" : "move";
        QTest::addRow("%s, first file", verb) << int(operation) << QByteArray("first.txt") << false;
        QTest::addRow("%s, middle file", verb) << int(operation) << QByteArray("second.txt") << false;
        QTest::addRow("%s, during a big file", verb) << int(operation) << QByteArray("big.bin") << false;
        QTest::addRow("%s, end of a big file", verb) << int(operation) << QByteArray("big.bin") << true;
        QTest::addRow("%s, inside a folder", verb) << int(operation) << QByteArray("tree") << false;
        QTest::addRow("%s, last file", verb) << int(operation) << QByteArray("last.txt") << false;
    }
}

void TestFileOperationFaults::cancelAtAnyPoint()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, item);
    QFETCH(bool, atEnd);
    ScratchMount other("size=64m");
    if (!other.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QList<QByteArray> sources = makeSources(from.path());
    const QMap<QByteArray, QByteArray> before = stateOf(from.path()).hashes;
    const QByteArray cancelled = from.path() + '/' + item;
    const qint64 cancelledSize = factsOf(cancelled).st_size;
    User user({{Names::progress, Names::cancelButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.setChunkObserver([&](const QByteArray &source, qint64 copied) {
        if (source == cancelled && (!atEnd || copied == cancelledSize))
            waitForClick(user);
    });
    service.run(request(Operation(operation), sources, other.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    verifyNothingLost(before, from.path(), other.path());
    verifyNoWorkFiles(from.path(), other.path());
    if (item != "last.txt")
        QVERIFY(!exists(other.path() + "/last.txt"));
}

// ---- A killed move ------------------------------------------------------------------

void TestFileOperationFaults::killedMove_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("folder"); // below the source folder, or "to" for the destination
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("copying a big file") << int(KillPoint::Chunk) << QByteArray() << QByteArray("big.bin");
    QTest::newRow("a small file named") << int(KillPoint::Created) << QByteArray("to") << QByteArray("first.txt");
    QTest::newRow("a big file's work name")
        << int(KillPoint::Created) << QByteArray("to") << QByteArray(".big.bin.tarn-partial-*");
    QTest::newRow("a big file named") << int(KillPoint::Created) << QByteArray("to") << QByteArray("big.bin");
    QTest::newRow("a folder's work name")
        << int(KillPoint::Created) << QByteArray("to") << QByteArray(".tree.tarn-partial-*");
    QTest::newRow("a folder named") << int(KillPoint::Created) << QByteArray("to") << QByteArray("tree");
    QTest::newRow("first source removed") << int(KillPoint::Removed) << QByteArray("") << QByteArray("first.txt");
    QTest::newRow("big source removed") << int(KillPoint::Removed) << QByteArray("") << QByteArray("big.bin");
    QTest::newRow("removing a folder's sources") << int(KillPoint::Removed) << QByteArray("tree") << QByteArray("*");
}

void TestFileOperationFaults::killedMove()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    ScratchMount other("size=64m");
    if (!other.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    QStringList arguments{QString::fromLatin1(killedMoveArgument), QString::number(kind)};
    arguments << QFile::decodeName(folder == "to" ? other.path() : from.path() + '/' + folder);
    arguments << QFile::decodeName(name) << QFile::decodeName(other.path());
    for (const QByteArray &source : makeSources(from.path()))
        arguments << QFile::decodeName(source);
    const QMap<QByteArray, QByteArray> before = stateOf(from.path()).hashes;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    verifyNothingLost(before, from.path(), other.path());
    QCOMPARE(stateOf(from.path()).workFiles, QList<QByteArray>());
    // A work name is hidden and never a file's final name; only the process
    // itself could have removed it.
    for (const QByteArray &left : stateOf(other.path()).workFiles)
        qInfo("left after the kill: %s", left.constData());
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
