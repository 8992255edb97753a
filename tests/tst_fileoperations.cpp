// The file-operation service on real files: copies, moves and deletes to a
// real trash in a scratch data folder, with its dialogs answered as a user
// would. Tests that need a second file system mount a tmpfs, which takes
// root; they are skipped otherwise.
#include "FileOperationUser.h"
#include "ScratchFiles.h"
#include "system/fileops/GioFileOperationService.h"
#include "widgets/FileOperationDialogs.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

#include <cstring>

#include <sys/xattr.h>

using Operation = FileOperationRequest::Operation;
namespace Names = FileOperationDialogNames;

namespace {

constexpr time_t oldTime = 978307200; // 2001-01-01

// Sets both the access and modification times of path itself, not of a symlink's target, to
// oldTime. Returns true on success. The tests then check that targets keep oldTime, which proves
// times were carried over rather than stamped at copy time.
bool makeOld(const QByteArray &path)
{
    const timespec times[2] = {{oldTime, 0}, {oldTime, 0}};
    return utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Names that a shell, a careless quoting or a missing escape would take
// apart.
QList<QByteArray> awkwardNames()
{
    // The "$(touch pwned)" name is checked after each transfer: no file called pwned may appear.
    // The name holding a percent sign must survive the percent-encoding used in trash info files.
    return {"two  blanks.txt",    "it's \"quoted\".txt", "semi;colon",       "$(touch pwned)",
            "caf\xe9 latin1.txt", "-starts-with-dash",   "50%41 escaped.txt"};
}

} // namespace

// Each test builds its own ScratchDir folders, a User scripted with the dialogs it expects to see
// and the buttons to press, and a fresh FileOperationDialogs and GioFileOperationService. It then
// calls run once and inspects the disk. user.unexpected is expected to stay empty.
class TestFileOperations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void emptyRequestDoesNothing_data();
    void emptyRequestDoesNothing();
    void transferKeepsNameContentAndTimes_data();
    void transferKeepsNameContentAndTimes();
    void transferFolder_data();
    void transferFolder();
    void moveWithinFileSystemRenames();
    void conflict_data();
    void conflict();
    void replaceFolder_data();
    void replaceFolder();
    void moveOntoItsOwnHardLink();
    void ontoItselfIsRefused_data();
    void ontoItselfIsRefused();
    void errorSkipOrCancel_data();
    void errorSkipOrCancel();
    void missingDestinationEndsRequest();
    void cancelDuringCopyLeavesNothing();
    void moveAcrossFileSystems();
    void readOnlyDestination();
    void fullDiskLeavesNoPartialFile_data();
    void fullDiskLeavesNoPartialFile();

    void confirmDelete_data();
    void confirmDelete();
    void trashIsRestorable();
    void trashUnsupported_data();
    void trashUnsupported();

private:
    // Lies under dataHome_, which initTestCase makes XDG_DATA_HOME, so trashing never touches the
    // real user's trash.
    QByteArray trashFolder() const { return dataHome_.path() + "/Trash"; }
    // The trash's entry for `original`: its file in Trash/files, or empty.
    QByteArray trashedFile(const QByteArray &original) const;

    // Both folders last for the whole run, since the environment variables pointing at them are
    // set once.
    ScratchDir dataHome_;
    ScratchDir home_;
};

void TestFileOperations::initTestCase()
{
    // GIO reads these once, on first use.
    QVERIFY(dataHome_.isValid() && home_.isValid());
    qputenv("XDG_DATA_HOME", dataHome_.path());
    qputenv("HOME", home_.path());
    // The trash must start absent, so every entry and folder mode checked later comes from these
    // tests.
    QVERIFY(!exists(trashFolder()));
}

// Reads each .trashinfo file in Trash/info. It accepts the first one that opens with "[Trash
// Info]", has a DeletionDate= line, and has a Path= line naming original. The matching file in
// Trash/files shares the info file's name without the ".trashinfo" suffix.
QByteArray TestFileOperations::trashedFile(const QByteArray &original) const
{
    const QByteArray infoFolder = trashFolder() + "/info";
    for (const QByteArray &infoName : namesIn(infoFolder)) {
        const QList<QByteArray> lines = readFile(infoFolder + '/' + infoName).split('\n');
        const auto namesOriginal = [&](const QByteArray &line) {
            // Path= values are percent-encoded, so they are decoded before comparing; mid(5) skips
            // "Path=".
            return line.startsWith("Path=") && QByteArray::fromPercentEncoding(line.mid(5)) == original;
        };
        const auto isDate = [](const QByteArray &line) { return line.startsWith("DeletionDate="); };
        // lines.value(0) yields an empty line for an empty file, so such a file never matches.
        if (lines.value(0) == "[Trash Info]" && std::any_of(lines.begin(), lines.end(), namesOriginal)
            && std::any_of(lines.begin(), lines.end(), isDate))
            return trashFolder() + "/files/" + infoName.chopped(qstrlen(".trashinfo"));
    }
    return {};
}

// ---- Move and copy ------------------------------------------------------------

void TestFileOperations::emptyRequestDoesNothing_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("move") << int(Operation::Move);
    QTest::newRow("copy") << int(Operation::Copy);
    QTest::newRow("delete") << int(Operation::Delete);
}

// An empty source list for each operation must raise no dialog (the User has no steps) and create
// nothing in the destination.
void TestFileOperations::emptyRequestDoesNothing()
{
    QFETCH(int, operation);
    ScratchDir destination;
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), {}, destination.path()));
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY(namesIn(destination.path()).isEmpty());
}

void TestFileOperations::transferKeepsNameContentAndTimes_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("name");
    for (const QByteArray &name : awkwardNames()) {
        // Row names are percent-encoded except for spaces, so quotes, dollars and the non-UTF-8
        // byte appear in the test log as escapes.
        QTest::addRow("copy %s", name.toPercentEncoding(" ").constData()) << int(Operation::Copy) << name;
        QTest::addRow("move %s", name.toPercentEncoding(" ").constData()) << int(Operation::Move) << name;
    }
}

void TestFileOperations::transferKeepsNameContentAndTimes()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, name);
    ScratchDir from;
    ScratchDir to;
    const QByteArray source = from.path() + '/' + name;
    QVERIFY(writeFile(source, "content of " + name));
    // A mode other than the default, checked on the target below.
    QVERIFY(chmod(source.constData(), 0640) == 0);
    // Extended attributes may be unsupported by the scratch folder's file system, so the attribute
    // is checked only if it was set here.
    const bool hasAttribute = setxattr(source.constData(), "user.origin", "web", 3, 0) == 0;
    QVERIFY(makeOld(source));
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), {source}, to.path()));
    QCOMPARE(user.unexpected, QStringList());
    QCOMPARE(namesIn(to.path()), QList<QByteArray>{name});
    const QByteArray target = to.path() + '/' + name;
    QCOMPARE(readFile(target), "content of " + name);
    QCOMPARE(factsOf(target).st_mtim.tv_sec, oldTime);
    QCOMPARE(factsOf(target).st_mode & 07777, mode_t(0640));
    // Eight bytes hold "web"; getxattr's return value gives the length to compare.
    char attribute[8] = {};
    if (hasAttribute)
        QCOMPARE(QByteArray(attribute, int(getxattr(target.constData(), "user.origin", attribute, sizeof attribute))),
                 QByteArray("web"));
    // A copy leaves the source in place; a move removes it.
    QCOMPARE(exists(source), Operation(operation) == Operation::Copy);
    // Neither the source folder nor the current directory may hold pwned, which shows the "$(touch
    // pwned)" name was never run by a shell.
    QVERIFY(!exists(from.path() + "/pwned") && !exists("pwned"));
}

void TestFileOperations::transferFolder_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("copy") << int(Operation::Copy);
    QTest::newRow("move") << int(Operation::Move);
}

void TestFileOperations::transferFolder()
{
    QFETCH(int, operation);
    ScratchDir from;
    ScratchDir to;
    const QByteArray folder = from.path() + "/tree";
    QVERIFY(mkdir(folder.constData(), 0750) == 0 && mkdir(folder + "/sub", 0755) == 0);
    QVERIFY(writeFile(folder + "/sub/leaf.txt", "leaf") && writeFile(folder + "/top.txt", "top"));
    // A relative link inside the tree, which must arrive as a link, not as a file holding its
    // target's content.
    QVERIFY(symlink("sub/leaf.txt", folder + "/link") == 0);
    // Times are set after the folders are filled, because adding entries updates a folder's
    // modification time.
    QVERIFY(makeOld(folder + "/sub") && makeOld(folder));
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), {folder}, to.path()));
    QCOMPARE(user.unexpected, QStringList());
    const QByteArray copy = to.path() + "/tree";
    // contentsOf lists entries as name=content, with folders marked by a trailing slash, as the
    // expected lists show.
    QCOMPARE(contentsOf(copy), QStringList({"link=leaf", "sub/", "top.txt=top"}));
    QVERIFY(S_ISLNK(factsOf(copy + "/link").st_mode));
    QCOMPARE(readFile(copy + "/sub/leaf.txt"), QByteArray("leaf"));
    // The copy must set folder times after filling the folders; otherwise writing their contents
    // would leave the current time.
    QCOMPARE(factsOf(copy).st_mtim.tv_sec, oldTime);
    QCOMPARE(factsOf(copy + "/sub").st_mtim.tv_sec, oldTime);
    QCOMPARE(factsOf(copy).st_mode & 07777, mode_t(0750));
    QCOMPARE(namesIn(to.path()), QList<QByteArray>{"tree"});
    QCOMPARE(exists(folder), Operation(operation) == Operation::Copy);
}

void TestFileOperations::moveWithinFileSystemRenames()
{
    ScratchDir from;
    ScratchDir to;
    const QByteArray source = from.path() + "/big.bin";
    // A sparse file of 1 << 30 bytes (1 GiB). Keeping the same inode below shows the move renamed
    // it instead of copying its bytes.
    QVERIFY(writeFile(source, "x") && truncate(source.constData(), 1 << 30) == 0);
    const ino_t inode = factsOf(source).st_ino;
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Move, {source}, to.path()));
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY(!exists(source));
    QCOMPARE(factsOf(to.path() + "/big.bin").st_ino, inode);
}

void TestFileOperations::conflict_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("buttons"); // one answer for each question asked
    QTest::addColumn<bool>("applyToAll");     // on the first answer
    QTest::addColumn<QStringList>("destination");
    QTest::addColumn<bool>("sourcesLeft");
    const int copy = int(Operation::Copy);
    const int move = int(Operation::Move);
    const QString replace = Names::replaceButton;
    const QString skip = Names::skipButton;
    const QString keepBoth = Names::keepBothButton;
    const QString cancel = Names::cancelButton;
    const QStringList old{"a.txt=old a", "b.txt=old b"};
    const QStringList replaced{"a.txt=new a", "b.txt=new b"};
    // Both a.txt and b.txt exist on each side, so without apply-to-all there is one question per
    // file. With it, a single answer settles both. "each its own" skips a and replaces b. Cancel
    // stops at the first question, leaving old files and all sources.
    QTest::newRow("replace") << copy << QStringList{replace, replace} << false << replaced << true;
    QTest::newRow("skip") << copy << QStringList{skip, skip} << false << old << true;
    QTest::newRow("keep both") << copy << QStringList{keepBoth, keepBoth} << false
                               << QStringList{"a (2).txt=new a", "a.txt=old a", "b (2).txt=new b", "b.txt=old b"}
                               << true;
    QTest::newRow("each its own") << copy << QStringList{skip, replace} << false
                                  << QStringList{"a.txt=old a", "b.txt=new b"} << true;
    QTest::newRow("replace all") << copy << QStringList{replace} << true << replaced << true;
    QTest::newRow("skip all") << copy << QStringList{skip} << true << old << true;
    QTest::newRow("keep both for all") << copy << QStringList{keepBoth} << true
                                       << QStringList{"a (2).txt=new a", "a.txt=old a", "b (2).txt=new b",
                                                      "b.txt=old b"}
                                       << true;
    QTest::newRow("cancel") << copy << QStringList{cancel} << false << old << true;
    // A move that replaces removes both sources; a move that skips leaves them.
    QTest::newRow("move, replace") << move << QStringList{replace, replace} << false << replaced << false;
    QTest::newRow("move, skip") << move << QStringList{skip, skip} << false << old << true;
}

void TestFileOperations::conflict()
{
    QFETCH(int, operation);
    QFETCH(QStringList, buttons);
    QFETCH(bool, applyToAll);
    QFETCH(QStringList, destination);
    QFETCH(bool, sourcesLeft);
    ScratchDir from;
    ScratchDir to;
    for (const char *name : {"a", "b"}) {
        QVERIFY(writeFile(from.path() + '/' + name + ".txt", QByteArray("new ") + name));
        QVERIFY(writeFile(to.path() + '/' + name + ".txt", QByteArray("old ") + name));
    }
    QList<Step> steps;
    for (const QString &button : buttons)
        steps.append({Names::conflict, button, applyToAll && steps.isEmpty()});
    User user(steps);
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), {from.path() + "/a.txt", from.path() + "/b.txt"}, to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    // The first question names a.txt, so sources are taken in request order.
    QVERIFY2(user.texts.first().contains(u"a.txt"), qPrintable(user.texts.first()));
    QCOMPARE(contentsOf(to.path()), destination);
    QCOMPARE(namesIn(from.path()).size(), sourcesLeft ? 2 : 0);
}

void TestFileOperations::replaceFolder_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("copy") << int(Operation::Copy);
    QTest::newRow("move") << int(Operation::Move);
}

void TestFileOperations::replaceFolder()
{
    QFETCH(int, operation);
    ScratchDir from;
    ScratchDir to;
    QVERIFY(mkdir(from.path() + "/docs", 0755) == 0 && writeFile(from.path() + "/docs/new.txt", "new"));
    QVERIFY(mkdir(to.path() + "/docs", 0755) == 0 && writeFile(to.path() + "/docs/old.txt", "old"));
    User user({{Names::conflict, Names::replaceButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), {from.path() + "/docs"}, to.path()));
    QVERIFY(user.answeredAll());
    // The conflict question says a folder is involved.
    QVERIFY2(user.texts.first().contains(u"folder"), qPrintable(user.texts.first()));
    QCOMPARE(contentsOf(to.path()), QStringList{"docs/"});
    QCOMPARE(contentsOf(to.path() + "/docs"), QStringList{"new.txt=new"});
}

// The destination a.txt is a hard link to the source's inode. The user is still asked and answers
// Replace, and the data must survive: the source name goes, and a.txt keeps "a".
void TestFileOperations::moveOntoItsOwnHardLink()
{
    ScratchDir from;
    ScratchDir to;
    const QByteArray source = from.path() + "/a.txt";
    QVERIFY(writeFile(source, "a") && link(source.constData(), to.path() + "/a.txt") == 0);
    User user({{Names::conflict, Names::replaceButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Move, {source}, to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY(!exists(source));
    QCOMPARE(contentsOf(to.path()), QStringList{"a.txt=a"});
}

void TestFileOperations::ontoItselfIsRefused_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("folder");
    QTest::newRow("copy file") << int(Operation::Copy) << false;
    QTest::newRow("move file") << int(Operation::Move) << false;
    QTest::newRow("copy folder into itself") << int(Operation::Copy) << true;
    QTest::newRow("move folder into itself") << int(Operation::Move) << true;
}

// For a file the destination is its own folder, so the target path equals the source. For a folder
// the destination lies inside the source. Either case must raise an error naming the item,
// answered with Skip, and change nothing.
void TestFileOperations::ontoItselfIsRefused()
{
    QFETCH(int, operation);
    QFETCH(bool, folder);
    ScratchDir dir;
    const QByteArray source = dir.path() + "/same name.txt";
    QByteArray destination = dir.path();
    if (folder) {
        QVERIFY(mkdir(source.constData(), 0755) == 0 && mkdir(source + "/inner", 0755) == 0);
        destination = source + "/inner";
    } else {
        QVERIFY(writeFile(source, "data"));
    }
    const QList<QByteArray> before = namesIn(dir.path());
    User user({{Names::error, Names::skipButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation(operation), {source}, destination));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.first().contains(u"same name.txt"), qPrintable(user.texts.first()));
    // No new names beside the source, and the source's own content is as before.
    QCOMPARE(namesIn(dir.path()), before);
    if (folder)
        QCOMPARE(namesIn(source), QList<QByteArray>{"inner"});
    else
        QCOMPARE(readFile(source), QByteArray("data"));
}

void TestFileOperations::errorSkipOrCancel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("restDone");
    QTest::newRow("skip") << QString(Names::skipButton) << true;
    QTest::newRow("cancel") << QString(Names::cancelButton) << false;
}

// The first source does not exist. Skip goes on to copy present.txt, while Cancel ends the request
// with nothing copied.
void TestFileOperations::errorSkipOrCancel()
{
    QFETCH(QString, button);
    QFETCH(bool, restDone);
    ScratchDir from;
    ScratchDir to;
    QVERIFY(writeFile(from.path() + "/present.txt", "here"));
    User user({{Names::error, button}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Copy, {from.path() + "/vanished", from.path() + "/present.txt"}, to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.first().contains(u"vanished"), qPrintable(user.texts.first()));
    // The error text includes the system's message for ENOENT.
    QVERIFY2(user.texts.first().contains(QString::fromUtf8(std::strerror(ENOENT))), qPrintable(user.texts.first()));
    QCOMPARE(contentsOf(to.path()), restDone ? QStringList{"present.txt=here"} : QStringList());
}

// An error about the destination itself offers no Skip; answering Cancel leaves the source where
// it was.
void TestFileOperations::missingDestinationEndsRequest()
{
    ScratchDir from;
    QVERIFY(writeFile(from.path() + "/a.txt", "a"));
    User user({{Names::error, Names::cancelButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Copy, {from.path() + "/a.txt"}, from.path() + "/no such folder"));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(user.texts.first().contains(u"no such folder"), qPrintable(user.texts.first()));
    QVERIFY(!user.buttons.first().contains(Names::skipButton));
    QCOMPARE(namesIn(from.path()), QList<QByteArray>{"a.txt"});
}

void TestFileOperations::cancelDuringCopyLeavesNothing()
{
    ScratchDir from;
    ScratchDir to;
    const QByteArray source = from.path() + "/large.bin";
    // 300 MiB, made sparse by truncate, so the test costs little disk space.
    constexpr qint64 size = 300 * 1024 * 1024;
    QVERIFY(writeFile(source, "start") && truncate(source.constData(), size) == 0 && makeOld(source));
    User user({{Names::progress, Names::cancelButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    // The copy waits after its first chunk until the user has pressed
    // Cancel, so the cancel lands in the middle whatever the disk's speed.
    std::atomic<int> chunks = 0;
    service.setChunkObserver([&](const QByteArray &, qint64) {
        // Only the first chunk waits; later calls return at once.
        if (chunks++ > 0)
            return;
        QElapsedTimer waited;
        waited.start();
        // The wait is capped at 10000 ms, so the test cannot hang if the progress dialog never
        // appears.
        while (user.clicks() == 0 && waited.elapsed() < 10000)
            QThread::msleep(5);
    });
    service.run(request(Operation::Copy, {source}, to.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    // The progress text shows the total size as formatted by QLocale.
    QVERIFY2(user.texts.first().contains(QLocale().formattedDataSize(size)), qPrintable(user.texts.first()));
    // size / (1024 * 1024) is 300. Fewer chunks than that means the copy stopped before the end.
    QVERIFY(chunks < size / (1024 * 1024));
    // Cancelling leaves no file of any name in the destination.
    QCOMPARE(namesIn(to.path()), QList<QByteArray>());
    // The source keeps its size, times and first bytes.
    QCOMPARE(factsOf(source).st_size, size);
    QCOMPARE(factsOf(source).st_mtim.tv_sec, oldTime);
    QCOMPARE(readFile(source).left(5), QByteArray("start"));
}

void TestFileOperations::moveAcrossFileSystems()
{
    ScratchMount other;
    if (!other.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QByteArray file = from.path() + "/caf\xe9 file.txt";
    const QByteArray folder = from.path() + "/folder";
    QVERIFY(writeFile(file, "file") && makeOld(file));
    QVERIFY(mkdir(folder.constData(), 0755) == 0 && writeFile(folder + "/inner.txt", "inner") && makeOld(folder));
    User user({});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    // A move across file systems cannot be a rename, so the file and the folder must be copied and
    // their sources removed.
    service.run(request(Operation::Move, {file, folder}, other.path()));
    QCOMPARE(user.unexpected, QStringList());
    QCOMPARE(namesIn(from.path()), QList<QByteArray>());
    QCOMPARE(contentsOf(other.path()), QStringList({QString::fromUtf8("caf\xe9 file.txt=file"), "folder/"}));
    QCOMPARE(contentsOf(other.path() + "/folder"), QStringList{"inner.txt=inner"});
    // Times survive the copy on the other file system, for the file and for the folder.
    QCOMPARE(factsOf(other.path() + "/caf\xe9 file.txt").st_mtim.tv_sec, oldTime);
    QCOMPARE(factsOf(other.path() + "/folder").st_mtim.tv_sec, oldTime);
}

void TestFileOperations::readOnlyDestination()
{
    ScratchMount readOnly;
    if (!readOnly.isMounted() || !readOnly.makeReadOnly())
        QSKIP("mounting a read-only tmpfs takes root");
    ScratchDir from;
    QVERIFY(writeFile(from.path() + "/a.txt", "a") && writeFile(from.path() + "/b.txt", "b"));
    // Skip All on the first error means b.txt fails without a second question; the single step and
    // an empty unexpected list check this.
    User user({{Names::error, Names::skipAllButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Move, {from.path() + "/a.txt", from.path() + "/b.txt"}, readOnly.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    // The error text includes the system's message for EROFS.
    QVERIFY2(user.texts.first().contains(QString::fromUtf8(std::strerror(EROFS))), qPrintable(user.texts.first()));
    // A failed move leaves both sources intact and nothing on the read-only mount.
    QCOMPARE(contentsOf(from.path()), QStringList({"a.txt=a", "b.txt=b"}));
    QCOMPARE(namesIn(readOnly.path()), QList<QByteArray>());
}

void TestFileOperations::fullDiskLeavesNoPartialFile_data()
{
    // Small files are written straight under their name, larger ones under
    // a hidden name first.
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("existingName");
    QTest::newRow("small file") << 600 * 1024 << QByteArray("filler.bin");
    // The mount holds 1 MiB with a 700 KiB file in it. A 600 KiB file cannot fit beside it (1300
    // KiB). A 3 MiB file cannot fit even if the 700 KiB file it replaces were gone.
    QTest::newRow("large file replacing another") << 3 * 1024 * 1024 << QByteArray("file.bin");
}

void TestFileOperations::fullDiskLeavesNoPartialFile()
{
    QFETCH(int, size);
    QFETCH(QByteArray, existingName);
    ScratchMount small("size=1m");
    if (!small.isMounted())
        QSKIP("mounting a tmpfs takes root");
    ScratchDir from;
    const QByteArray existing(700 * 1024, 'o');
    QVERIFY(writeFile(from.path() + "/file.bin", QByteArray(size, 'n')));
    QVERIFY(writeFile(small.path() + '/' + existingName, existing));
    QList<Step> steps{{Names::error, Names::skipButton}};
    // Only when the names clash is a conflict asked first; it is answered with Replace.
    if (existingName == "file.bin")
        steps.prepend({Names::conflict, Names::replaceButton});
    User user(steps);
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Move, {from.path() + "/file.bin"}, small.path()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    // The disk-full error is the last question, after any conflict.
    QVERIFY2(user.texts.last().contains(QString::fromUtf8(std::strerror(ENOSPC))), qPrintable(user.texts.last()));
    // Only the existing file remains, with its content unchanged, even after Replace was chosen.
    QCOMPARE(namesIn(small.path()), QList<QByteArray>{existingName});
    QCOMPARE(readFile(small.path() + '/' + existingName), existing);
    // The source keeps its full size because the move failed.
    QCOMPARE(factsOf(from.path() + "/file.bin").st_size, size);
}

// ---- Delete -------------------------------------------------------------------

void TestFileOperations::confirmDelete_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("inTrash");
    // With allowUndo the delete goes to the trash; with no flags it is permanent.
    const quint32 undo = FileOperationRequest::allowUndo;
    // One item is named in the question; several are counted.
    QTest::newRow("one, yes") << 1 << undo << QString(Names::yesButton) << "Move \u201cfile 0.txt\u201d to the trash?"
                              << true << true;
    QTest::newRow("one, no") << 1 << undo << QString(Names::noButton) << "Move \u201cfile 0.txt\u201d to the trash?"
                             << false << false;
    QTest::newRow("three") << 3 << undo << QString(Names::yesButton) << "Move these 3 items to the trash?" << true
                           << true;
    QTest::newRow("permanently") << 2 << 0u << QString(Names::yesButton) << "Delete these 2 items permanently?" << true
                                 << false;
    QTest::newRow("permanently, no") << 2 << 0u << QString(Names::noButton) << "Delete these 2 items permanently?"
                                     << false << false;
}

void TestFileOperations::confirmDelete()
{
    QFETCH(int, files);
    QFETCH(quint32, flags);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(bool, deleted);
    QFETCH(bool, inTrash);
    ScratchDir dir;
    QList<QByteArray> sources;
    for (int i = 0; i < files; ++i) {
        sources.append(dir.path() + "/file " + QByteArray::number(i) + ".txt");
        QVERIFY(writeFile(sources.last(), "doomed"));
    }
    User user({{Names::confirm, button}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    // A delete has no destination.
    service.run(request(Operation::Delete, sources, {}, flags));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    // Only the question's first line is compared.
    QCOMPARE(user.texts.first().section(u'\n', 0, 0), question);
    for (const QByteArray &source : sources) {
        QCOMPARE(exists(source), !deleted);
        // trashedFile is non-empty only if the trash holds an entry for this source.
        QCOMPARE(!trashedFile(source).isEmpty(), inTrash);
    }
}

void TestFileOperations::trashIsRestorable()
{
    ScratchDir dir;
    QList<QByteArray> sources;
    for (const QByteArray &name : awkwardNames()) {
        sources.append(dir.path() + '/' + name);
        QVERIFY(writeFile(sources.last(), name));
    }
    sources.append(dir.path() + "/a folder");
    QVERIFY(mkdir(sources.last().constData(), 0755) == 0 && writeFile(sources.last() + "/inside.txt", "inside"));
    User user({{Names::confirm, Names::yesButton}});
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    // Requested without flags, the delete must go to the trash, as the checks below require.
    service.run(request(Operation::Delete, sources));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    QCOMPARE(namesIn(dir.path()), QList<QByteArray>());
    for (const QByteArray &folder : {trashFolder(), trashFolder() + "/files", trashFolder() + "/info"})
        QCOMPARE(factsOf(folder).st_mode & 0777, mode_t(0700));
    for (const QByteArray &source : sources) {
        const QByteArray trashed = trashedFile(source);
        QVERIFY2(!trashed.isEmpty(), source.constData());
        // A folder is trashed whole, along with its contents.
        if (source.endsWith("a folder"))
            QCOMPARE(readFile(trashed + "/inside.txt"), QByteArray("inside"));
        else
            QCOMPARE(readFile(trashed), source.mid(source.lastIndexOf('/') + 1));
    }
}

void TestFileOperations::trashUnsupported_data()
{
    QTest::addColumn<QStringList>("buttons"); // one answer for each question asked
    QTest::addColumn<QList<bool>>("deleted");
    QTest::newRow("yes") << QStringList{Names::yesButton, Names::yesButton} << QList<bool>{true, true};
    QTest::newRow("no") << QStringList{Names::noButton, Names::noButton} << QList<bool>{false, false};
    QTest::newRow("each its own") << QStringList{Names::noButton, Names::yesButton} << QList<bool>{false, true};
    // "yes to all" answers both questions at once; Cancel after the first question deletes neither
    // file.
    QTest::newRow("yes to all") << QStringList{Names::yesToAllButton} << QList<bool>{true, true};
    QTest::newRow("cancel") << QStringList{Names::cancelButton} << QList<bool>{false, false};
}

void TestFileOperations::trashUnsupported()
{
    QFETCH(QStringList, buttons);
    QFETCH(QList<bool>, deleted);
    ScratchMount noTrash;
    if (!noTrash.isMounted())
        QSKIP("mounting a tmpfs takes root");
    // GIO has no trash on a tmpfs, even with a .Trash-UID folder there.
    const QByteArray ownTrash = noTrash.path() + "/.Trash-" + QByteArray::number(getuid());
    QVERIFY(mkdir(ownTrash.constData(), 0700) == 0);
    const QList<QByteArray> sources{noTrash.path() + "/first.txt", noTrash.path() + "/second.txt"};
    for (const QByteArray &source : sources)
        QVERIFY(writeFile(source, "data"));
    // The first question confirms moving to the trash. Each further question, one per file, asks
    // whether to delete permanently because no trash is available.
    QList<Step> steps{{Names::confirm, Names::yesButton}};
    for (const QString &button : buttons)
        steps.append({Names::permanentDelete, button});
    User user(steps);
    FileOperationDialogs dialogs;
    GioFileOperationService service(dialogs);
    service.run(request(Operation::Delete, sources));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.unexpected, QStringList());
    // texts[1] is the first permanent-delete question, and it names first.txt.
    QVERIFY2(user.texts[1].contains(u"first.txt"), qPrintable(user.texts[1]));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QCOMPARE(exists(sources[i]), !deleted[i]);
        // Nothing goes to the home trash either, whatever the answers were.
        QVERIFY(trashedFile(sources[i]).isEmpty());
    }
    // The .Trash-UID folder made above stays empty.
    QCOMPARE(namesIn(ownTrash), QList<QByteArray>());
}

// A full application, since the dialogs are widgets.
QTEST_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"
