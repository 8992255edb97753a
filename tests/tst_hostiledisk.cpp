// Searches and viewers on the worst a user's disk holds: special files,
// link loops, names no text can hold, a very deep tree, a very full folder,
// huge and shrinking files, closed folders, and folders that go or change
// while the search runs.
#include "MemoryStore.h"
#include "SearchWindow.h"
#include "TestTree.h"
#include "ViewerWindows.h"
#include "mainwindow/Form1.h"
#include "system/files/FileNameCodec.h"
#include "system/walk/FolderReader.h"
#include "viewer/frmView.h"
#include "widgets/ListView.h"
#include "widgets/RichTextBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Set in the environment of the copy of this program that runs the
// permission case without root's rights; it needs none of the big tree.
constexpr char unprivilegedRun[] = "TARN_HOSTILE_DISK_UNPRIVILEGED";
constexpr uid_t nobody = 65534;

constexpr int filesInFullFolder = 100000;
const QByteArray needle = "a needle in here";

#if defined(TARN_UNDER_ADDRESS_SANITIZER)
// The walk handles each folder's full path, so a chain of folders costs
// time with the square of its depth; in unoptimised code with every access
// checked, 10,000 levels take a minute a search. The optimised build walks
// them all.
constexpr int deepLevels = 2000;
// The content test scans the huge file and the viewer reads and indexes it
// whole, byte by byte, which takes minutes for 5 GiB here and finds nothing
// a smaller file does not. Sizes past 32 bits are left to the optimised
// build.
constexpr qint64 sparseFileSize = qint64(256) << 20;
#else
constexpr int deepLevels = 10000;
constexpr qint64 sparseFileSize = qint64(5) << 30;
#endif

// A name of 255 bytes, the longest a Linux file system takes.
QByteArray longestName(char fill)
{
    return QByteArray(251, fill) + ".txt";
}

// The path a row names, as the file system's bytes.
QByteArray rowPath(Form1 &form, qsizetype row)
{
    const ListItem item = form.ListView1->ListItems().Item(row);
    return FileNameCodec::encode(item.SubItems(1) + item.Text());
}

// Whether `path` names a regular file, links followed. Taken a folder at a
// time, as a path from the deep tree is longer than the system takes at once.
bool isRegularFile(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray &name : path.left(slash).split('/')) {
        if (name.isEmpty())
            continue;
        const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        if (next < 0)
            return false;
        folder = next;
    }
    struct stat info {};
    const bool regular = ::fstatat(folder, path.mid(slash + 1).constData(), &info, 0) == 0 && S_ISREG(info.st_mode);
    ::close(folder);
    return regular;
}

// The criteria of one search, as a row of a data table. Reading the huge
// file's gigabytes of holes once, in the first content search, is enough:
// the other content searches exclude it by name.
void addSearchRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("criteria");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QString>("excluded");
    const QString huge = QStringLiteral("sparse.bin");
    for (const bool subFolders : {true, false}) {
        const char *where = subFolders ? ", sub-folders" : ", this folder";
        QTest::addRow("name only%s", where) << QString() << true << false << subFolders << QString();
        QTest::addRow("content%s", where) << "needle" << true << false << subFolders << QString();
        QTest::addRow("content ignoring case%s", where) << "NEEDLE" << false << false << subFolders << huge;
        QTest::addRow("criteria%s", where) << "*NEEDLE*" << false << true << subFolders << huge;
    }
}

void setCriteria(Form1 &form)
{
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, criteria);
    QFETCH(bool, subFolders);
    QFETCH(QString, excluded);
    form.txtSString->setText(text);
    form.chkSCase->setChecked(caseSensitive);
    form.chkSearch[criteria ? 1 : 0]->setChecked(true);
    form.chkSubDir->setChecked(subFolders);
    form.txtExclude->setText(excluded);
}

// Rewrites a file over and over, truncating it to nothing each time, for
// as long as the object lives.
class ShrinkingFile {
public:
    explicit ShrinkingFile(const QByteArray &path)
        : writer_([this, path] {
            const QByteArray block = QByteArray(1 << 20, 'x') + needle;
            while (!stop_) {
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0)
                    return;
                for (int i = 0; i < 4 && !stop_; ++i)
                    (void)!::write(fd, block.constData(), size_t(block.size()));
                ::close(fd);
            }
        })
    {
    }
    ~ShrinkingFile()
    {
        stop_ = true;
        writer_.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::thread writer_;
};

} // namespace

class TestHostileDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void searchesEndAndListOnlyWhatIsThere_data();
    void searchesEndAndListOnlyWhatIsThere();
    void viewerNeverBlocksOnWhatIsNoFile_data();
    void viewerNeverBlocksOnWhatIsNoFile();
    void closedFoldersAndFilesArePassedOver_data();
    void closedFoldersAndFilesArePassedOver();

private:
    void makeTree();
    void makeFullFolder();
    QByteArray deepFile() const;
    QStringList mustBeListed(bool contentTested, bool subFolders) const;
    void runWithoutRoot();

    std::unique_ptr<TestTree> tree_;
};

void TestHostileDisk::initTestCase()
{
    FolderReader::raiseOpenFileLimit();
    if (qEnvironmentVariableIsSet(unprivilegedRun))
        return;
    tree_ = std::make_unique<TestTree>();
    makeTree();
}

// The big and strange parts, made once for the whole program.
void TestHostileDisk::makeTree()
{
    const TestTree &tree = *tree_;
    tree.fifo("pipe");
    tree.link("pipe", "link-to-pipe");

    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = tree.nativePath("socket");
    QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
    qstrcpy(address.sun_path, socketPath.constData());
    QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(socketFd);

    if (geteuid() == 0)
        QCOMPARE(::mknod(tree.nativePath("null-device").constData(), S_IFCHR | 0666, makedev(1, 3)), 0);

    tree.link("loop-b", "loop-a");
    tree.link("loop-a", "loop-b");
    tree.link(".", "self");
    tree.link("/", "root-link");
    tree.link("no-such-file", "dangling");

    tree.file("needle.txt", needle);
    tree.link("needle.txt", "needle-link.txt");
    tree.file("empty.txt");
    tree.file("shrinking.txt");
    // In a folder of its own, so that only searches of sub-folders read it.
    tree.file("huge/sparse.bin");
    QCOMPARE(::truncate(tree.nativePath("huge/sparse.bin").constData(), sparseFileSize), 0);

    for (const QByteArray &name : {QByteArray("caf\xe9.txt"), QByteArray("new\nline.txt"), QByteArray("-rf"),
                                   QByteArray("--help.txt"), longestName('n'), longestName('f') + "/inner.txt"})
        tree.file("names/" + name, needle);
    tree.link("..", "names/up");

    tree.folder(QStringLiteral("deep"));
    tree_->folderChain("deep", "d", deepLevels, "bottom.txt");
    makeFullFolder();
}

// Made with one open folder and no path lookups: 100,000 files in a second.
void TestHostileDisk::makeFullFolder()
{
    tree_->folder(QStringLiteral("full"));
    const int folder = ::open(tree_->nativePath("full").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    for (int i = 0; i < filesInFullFolder; ++i) {
        const int file = ::openat(folder, QByteArray::number(i).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(file >= 0);
        ::close(file);
    }
}

// The folders changed while a search runs, made again for each search.
void TestHostileDisk::init()
{
    if (!tree_)
        return;
    QDir(tree_->path(QStringLiteral("churn"))).removeRecursively();
    for (const char *file :
         {"churn/a-removed/f.txt", "churn/b-replaced/f.txt", "churn/c-changer/f.txt", "churn/pipe.txt"})
        tree_->file(file, needle);
}

QByteArray TestHostileDisk::deepFile() const
{
    QByteArray path = "deep";
    for (int level = 0; level < deepLevels; ++level)
        path += "/d";
    return path + "/bottom.txt";
}

// Files every search of the kind lists, relative to the tree.
QStringList TestHostileDisk::mustBeListed(bool contentTested, bool subFolders) const
{
    QList<QByteArray> files{"needle.txt", "needle-link.txt"};
    if (!contentTested)
        files << "empty.txt";
    if (subFolders) {
        files << "names/caf\xe9.txt"
              << "names/new\nline.txt"
              << "names/-rf"
              << "names/--help.txt"
              << "names/" + longestName('n') << "names/" + longestName('f') + "/inner.txt"
              << "churn/c-changer/f.txt";
        if (!contentTested)
            files << deepFile() << "huge/sparse.bin"
                  << "full/0"
                  << "full/99999";
    }
    QStringList paths;
    for (const QByteArray &file : files)
        paths << FileNameCodec::decode(tree_->nativePath(file));
    return paths;
}

void TestHostileDisk::searchesEndAndListOnlyWhatIsThere_data()
{
    addSearchRows();
}

// Each search ends with the window idle, lists what it must, and every row
// names a regular file that is there. On entering churn/c-changer the test
// removes churn/a-removed, puts a file in the place of churn/b-replaced and
// a FIFO in the place of the file churn/pipe.txt: the walk comes to all
// three later, passes over both folders and never waits on the FIFO, so
// nothing of them is listed. Meanwhile another file is truncated again and
// again. Every row then opens in a viewer.
void TestHostileDisk::searchesEndAndListOnlyWhatIsThere()
{
    QFETCH(QString, text);
    QFETCH(bool, subFolders);
    MemoryStore store;
    Form1 form(&store);
    setCriteria(form);
    auto change = onEnteringFolder(form, QStringLiteral("/churn/c-changer"), [this] {
        QVERIFY(QDir(tree_->path(QStringLiteral("churn/a-removed"))).removeRecursively());
        QVERIFY(QDir(tree_->path(QStringLiteral("churn/b-replaced"))).removeRecursively());
        tree_->file("churn/b-replaced", needle);
        QVERIFY(QFile::remove(tree_->path(QStringLiteral("churn/pipe.txt"))));
        tree_->fifo("churn/pipe.txt");
    });
    {
        const ShrinkingFile shrinking(tree_->nativePath("shrinking.txt"));
        search(form, tree_->path());
    }
    verifyIdleAfterSearch(form);
    QCOMPARE(change.done(), subFolders);

    QSet<QString> listed;
    QList<qsizetype> rowsToView;
    const QByteArray fullFolder = tree_->nativePath("full/");
    qsizetype fullFolderRows = 0;
    const qsizetype rowCount = form.getLVI();
    for (qsizetype row = 1; row <= rowCount; ++row) {
        const QByteArray path = rowPath(form, row);
        QVERIFY2(isRegularFile(path), path.right(200).constData());
        listed.insert(FileNameCodec::decode(path));
        // The full folder's files are all alike: its first and last are
        // enough to view.
        const bool inFullFolder = path.startsWith(fullFolder);
        fullFolderRows += inFullFolder;
        if (!inFullFolder || path.endsWith("/0") || path.endsWith("/99999"))
            rowsToView << row;
    }
    for (const QString &path : mustBeListed(!text.isEmpty(), subFolders))
        QVERIFY2(listed.contains(path), qPrintable(FileNameCodec::displayText(path)));
    QCOMPARE(fullFolderRows, text.isEmpty() && subFolders ? filesInFullFolder : 0);

    const ShrinkingFile shrinking(tree_->nativePath("shrinking.txt"));
    QCOMPARE(viewRows(form, rowsToView).size(), rowsToView.size());
    closeViewers();
}

void TestHostileDisk::viewerNeverBlocksOnWhatIsNoFile_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("FIFO") << QByteArray("pipe");
    QTest::newRow("link to a FIFO") << QByteArray("link-to-pipe");
    QTest::newRow("socket") << QByteArray("socket");
    QTest::newRow("device") << QByteArray("null-device");
    QTest::newRow("link loop") << QByteArray("loop-a");
    QTest::newRow("dangling link") << QByteArray("dangling");
    QTest::newRow("link to /") << QByteArray("root-link");
    QTest::newRow("folder") << QByteArray("names");
}

// A row may name a file that something else has since become: the viewer
// opens empty on it at once.
void TestHostileDisk::viewerNeverBlocksOnWhatIsNoFile()
{
    QFETCH(QByteArray, name);
    if (name == "null-device" && geteuid() != 0)
        QSKIP("only root makes device nodes");
    frmView viewer;
    QVERIFY(!viewer.RichTextBox1->setFilename(FileNameCodec::decode(tree_->nativePath(name))));
    QVERIFY(viewer.RichTextBox1->property("Text").toString().isEmpty());
}

void TestHostileDisk::closedFoldersAndFilesArePassedOver_data()
{
    addSearchRows();
}

// Folders that cannot be read, entered or both, and a file that cannot be
// read, seen by a user who is not root. Root passes every permission, so
// then a copy of this program runs the case as the user nobody.
void TestHostileDisk::closedFoldersAndFilesArePassedOver()
{
    if (geteuid() == 0) {
        runWithoutRoot();
        return;
    }
    QFETCH(QString, text);
    QFETCH(bool, subFolders);
    TestTree tree;
    for (const char *file : {"closed/f.txt", "unlistable/f.txt", "unenterable/f.txt", "open/f.txt", "secret.txt"})
        tree.file(file, needle);
    const QList<std::pair<const char *, mode_t>> modes{
        {"closed", 0}, {"unlistable", 0311}, {"unenterable", 0644}, {"secret.txt", 0}};
    for (const auto &[name, mode] : modes)
        QCOMPARE(::chmod(tree.nativePath(name).constData(), mode), 0);
    const auto reopen = qScopeGuard([&] {
        for (const auto &[name, mode] : modes)
            ::chmod(tree.nativePath(name).constData(), 0755);
    });
    MemoryStore store;
    Form1 form(&store);
    setCriteria(form);
    search(form, tree.path());
    verifyIdleAfterSearch(form);

    QStringList expected;
    if (text.isEmpty())
        expected << tree.path(QStringLiteral("secret.txt"));
    if (subFolders)
        expected << tree.path(QStringLiteral("open/f.txt"));
    expected.sort();
    QStringList listed;
    QList<qsizetype> rows;
    for (qsizetype row = 1; row <= form.getLVI(); ++row) {
        listed << FileNameCodec::decode(rowPath(form, row));
        rows << row;
    }
    listed.sort();
    QCOMPARE(listed, expected);
    QCOMPARE(viewRows(form, rows).size(), rows.size());
    closeViewers();
}

// Runs this case's row in a copy of this program as the user nobody, in
// folders that user may write to.
void TestHostileDisk::runWithoutRoot()
{
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("without setpriv there is no user to run the permission case as");
    TestTree home;
    QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), nobody, nobody), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(unprivilegedRun), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString testCase = QStringLiteral("closedFoldersAndFilesArePassedOver:") + QTest::currentDataTag();
    copy.start(QStringLiteral("setpriv"),
               {QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), testCase});
    QVERIFY(copy.waitForFinished(-1));
    QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.exitCode(), 0);
}

QTEST_MAIN(TestHostileDisk)
#include "tst_hostiledisk.moc"
