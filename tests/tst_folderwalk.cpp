// The folder walk on its own, with a host that records what the walk asks
// of it instead of a window.
#include "Stress.h"
#include "TestTree.h"
#include "WalkLists.h"
#include "system/walk/FolderReadAhead.h"
#include "system/walk/FolderReader.h"
#include "system/walk/FolderWalk.h"

#include <QTest>

#include <functional>
#include <malloc.h>

#if defined(TARN_UNDER_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
#define HEAP_KEPT_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_KEPT_BY_SANITIZER 1
#endif
#endif
#ifdef HEAP_KEPT_BY_SANITIZER
// From the sanitizers' runtime; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Writes down every turn of the walk, every folder shown and every file
// stepped on, relative to `root`.
class RecordingHost : public FolderWalkHost {
public:
    RecordingHost(const QString &root, WalkLists &lists)
        : root_(root)
        , dirList_(lists.dirList)
        , filList_(lists.filList)
    {
    }

    QStringList log;
    // Answers for the folder being entered (relative name, "." for the root).
    std::function<bool(const QString &)> stopsIn = [](const QString &) { return false; };
    std::function<bool(const QString &)> subFoldersOf = [](const QString &) { return true; };
    std::function<void(const QString &)> onFile = [](const QString &) {};

    bool folderTurn() override
    {
        const QString folder = relative(dirList_.Path());
        log.append(QStringLiteral("turn ") + folder);
        going_ = !stopsIn(folder);
        return going_;
    }
    bool searchGoesOn() const override { return going_; }
    bool subFoldersWanted() override { return subFoldersOf(relative(dirList_.Path())); }
    void showFolder(const QString &folderText) override { log.append(QStringLiteral("show ") + relative(folderText)); }
    void fileStep(qsizetype index, const QString &) override
    {
        const QString name = filList_.List(index);
        log.append(QStringLiteral("file ") + name);
        onFile(name);
    }

private:
    QString relative(const QString &path) const
    {
        const QString rest = path.mid(root_.size());
        return rest.isEmpty() || rest == u"/" ? QStringLiteral(".") : rest.mid(1);
    }

    QString root_;
    DirList &dirList_;
    FileList &filList_;
    bool going_ = true;
};

// The bytes the program holds on its heap now. Under a sanitizer its own
// allocator keeps the heap (and holds freed blocks back for a while), so it
// is asked instead of the C library.
size_t heapInUse()
{
#ifdef HEAP_KEPT_BY_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Keeps no record, and weighs the heap when the walk comes to the files of
// a folder: in a chain of folders with one file at the bottom, that is when
// every level is held at once.
class HeapWeighingHost : public FolderWalkHost {
public:
    size_t heapAtFile = 0;

    bool folderTurn() override { return true; }
    bool searchGoesOn() const override { return true; }
    bool subFoldersWanted() override { return true; }
    void showFolder(const QString &) override {}
    void fileStep(qsizetype, const QString &) override { heapAtFile = heapInUse(); }
};

} // namespace

class TestFolderWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void turnsAndFilesInWalkOrder();
    void subFoldersAreAskedForAtEveryFolder();
    void stopOnEnteringTheStartFolder();
    void stopInASubFolderEndsTheWalk();
    void vanishedSubFolderIsPassedOver();
    void changesAfterReadingAheadAreSeen_data();
    void changesAfterReadingAheadAreSeen();
    void deepWalkHoldsLittlePerLevel();
    void readingAheadFollowsTheWalkWhereItWasBehind();

private:
    short walk();
    void changeOnceReadAhead(const QString &change);

    std::unique_ptr<TestTree> tree_;
    std::unique_ptr<WalkLists> lists_;
    std::unique_ptr<RecordingHost> host_;
};

void TestFolderWalk::initTestCase()
{
    FolderReader::raiseOpenFileLimit();
}

void TestFolderWalk::init()
{
    tree_ = std::make_unique<TestTree>();
    tree_->file("a.txt");
    tree_->file("x/x1.txt");
    tree_->file("x/deep/d.txt");
    tree_->file("y/y1.txt");
    lists_ = std::make_unique<WalkLists>();
    host_ = std::make_unique<RecordingHost>(tree_->path(), *lists_);
    QVERIFY(lists_->dirList.setPath(tree_->path()));
}

void TestFolderWalk::cleanup()
{
    host_.reset();
    lists_.reset();
    tree_.reset();
}

short TestFolderWalk::walk()
{
    return FolderWalk(lists_->dirList, lists_->filList, *host_).run(lists_->dirList.Path(), QString());
}

// Sub-folders from the last listed to the first, each walked whole, then
// the folder's own files; one turn per folder, on entering it.
void TestFolderWalk::turnsAndFilesInWalkOrder()
{
    QCOMPARE(walk(), short(0));
    const QStringList expected{
        "turn .",       "turn y",     "show y/", "file y1.txt", "turn x", "turn x/deep",
        "show x/deep/", "file d.txt", "show x/", "file x1.txt", "show .", "file a.txt",
    };
    QCOMPARE(host_->log, expected);
    QCOMPARE(lists_->dirList.Path(), tree_->path());
}

void TestFolderWalk::subFoldersAreAskedForAtEveryFolder()
{
    host_->subFoldersOf = [](const QString &folder) { return folder != u"x"; };
    QCOMPARE(walk(), short(0));
    QVERIFY(host_->log.contains(u"file x1.txt"_qs));
    QVERIFY(!host_->log.contains(u"turn x/deep"_qs));
    QVERIFY(!host_->log.contains(u"file d.txt"_qs));
}

void TestFolderWalk::stopOnEnteringTheStartFolder()
{
    host_->stopsIn = [](const QString &) { return true; };
    QCOMPARE(walk(), short(-1));
    QCOMPARE(host_->log, QStringList{u"turn ."_qs});
}

// A stop handled on entering x ends x and its parent at once, without
// their files.
void TestFolderWalk::stopInASubFolderEndsTheWalk()
{
    host_->stopsIn = [](const QString &folder) { return folder == u"x"; };
    QCOMPARE(walk(), short(0));
    const QStringList expected{"turn .", "turn y", "show y/", "file y1.txt", "turn x"};
    QCOMPARE(host_->log, expected);
}

void TestFolderWalk::vanishedSubFolderIsPassedOver()
{
    host_->onFile = [this](const QString &name) {
        if (name == u"y1.txt")
            QVERIFY(QDir(tree_->path(u"x"_qs)).removeRecursively());
    };
    QCOMPARE(walk(), short(0));
    QVERIFY(!host_->log.contains(u"turn x"_qs));
    QCOMPARE(host_->log.last(), u"file a.txt"_qs);
    QCOMPARE(lists_->dirList.Path(), tree_->path());
}

void TestFolderWalk::changesAfterReadingAheadAreSeen_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QStringList>("notSeen");
    QTest::newRow("nothing") << "" << QStringList{"turn x/deep", "file d.txt"} << QStringList{};
    QTest::newRow("file added") << "add x/deep/new.txt" << QStringList{"file new.txt", "file d.txt"} << QStringList{};
    QTest::newRow("file removed") << "remove x/deep/d.txt" << QStringList{"turn x/deep"} << QStringList{"file d.txt"};
    QTest::newRow("file renamed") << "rename x/deep/d.txt x/deep/e.txt" << QStringList{"file e.txt"}
                                  << QStringList{"file d.txt"};
    QTest::newRow("folder added") << "add x/deep/new/n.txt" << QStringList{"turn x/deep/new", "file n.txt"}
                                  << QStringList{};
    QTest::newRow("folder removed") << "remove x/deep" << QStringList{"file x1.txt"}
                                    << QStringList{"turn x/deep", "file d.txt"};
    QTest::newRow("folder made a file") << "remove x/deep; add x/deep" << QStringList{"file deep"}
                                        << QStringList{"turn x/deep", "file d.txt"};
    QTest::newRow("folder made a link") << "remove x/deep; link ../y x/deep" << QStringList{"file x1.txt"}
                                        << QStringList{"turn x/deep", "file d.txt", "file deep"};
    QTest::newRow("folder swapped") << "rename x/deep old; rename y x/deep" << QStringList{"turn x/deep", "file y1.txt"}
                                    << QStringList{"file d.txt"};
}

// Steps like "add x/f.txt", "add x/f" (an empty file), "remove x/f",
// "rename x/a x/b", "link target x/l", once x and x/deep are read ahead.
void TestFolderWalk::changeOnceReadAhead(const QString &change)
{
    QTRY_VERIFY_WITH_TIMEOUT(lists_->dirList.readAheadFinished(), 10000);
    // Past a tick of the clock that stamps folders, however coarse.
    QTest::qSleep(20);
    for (const QString &step : change.split(u"; "_qs, Qt::SkipEmptyParts)) {
        const QStringList words = step.split(u' ');
        const QString path = tree_->path(words[1]);
        if (words[0] == u"add" && words[1].endsWith(u".txt"))
            tree_->file(words[1].toUtf8());
        else if (words[0] == u"add")
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        else if (words[0] == u"remove")
            QVERIFY(QFile::remove(path) || QDir(path).removeRecursively());
        else if (words[0] == u"rename")
            QVERIFY(QFile::rename(path, tree_->path(words[2])));
        else if (words[0] == u"link")
            tree_->link(words[1].toUtf8(), words[2].toUtf8());
    }
}

// The folders below the start are read ahead while the walk is still at
// its first turn; what changes in them before the walk gets there is what
// the walk sees, as if it had read them only then.
void TestFolderWalk::changesAfterReadingAheadAreSeen()
{
    QFETCH(QString, change);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, notSeen);
    // y is walked first; x and x/deep are changed while it is.
    host_->stopsIn = [&](const QString &folder) {
        if (folder == u"y")
            changeOnceReadAhead(change);
        return false;
    };
    QCOMPARE(walk(), short(0));
    for (const QString &entry : seen)
        QVERIFY2(host_->log.contains(entry), qPrintable(entry + u" missing: "_qs + host_->log.join(u", ")));
    for (const QString &entry : notSeen)
        QVERIFY2(!host_->log.contains(entry), qPrintable(entry + u" seen: "_qs + host_->log.join(u", ")));
}

// What the walk holds for the folders above the current one grows with
// their number, not with the length of their paths: 10,000 levels whose
// full paths each held again took some 600 MB.
void TestFolderWalk::deepWalkHoldsLittlePerLevel()
{
    SKIP_UNLESS_STRESS();
    constexpr int depth = 10000;
    constexpr size_t bytesPerLevel = 4096;
    tree_->folderChain("", "d", depth, "bottom.txt");
    WalkLists lists;
    HeapWeighingHost host;
    QVERIFY(lists.dirList.setPath(tree_->path(QStringLiteral("d"))));
    const size_t heapBefore = heapInUse();
    QCOMPARE(FolderWalk(lists.dirList, lists.filList, host).run(lists.dirList.Path(), QString()), short(0));
    QVERIFY(host.heapAtFile > 0);
    const size_t grown = host.heapAtFile > heapBefore ? host.heapAtFile - heapBefore : 0;
    QVERIFY2(grown < depth * bytesPerLevel,
             qPrintable(QStringLiteral("%1 bytes held at depth %2").arg(grown).arg(depth)));
}

// More folders than are ever read ahead at once: the walk, which went
// through the last ones and into the first without what was read ahead,
// finds its next folders read ahead all the same.
void TestFolderWalk::readingAheadFollowsTheWalkWhereItWasBehind()
{
    TestTree tree;
    const int folders = 300;
    for (int folder = 0; folder < folders; ++folder)
        tree.folder(QStringLiteral("f%1/sub").arg(folder, 3, 10, QChar(u'0')));
    const auto read = [](const QByteArray &path) {
        std::optional<FolderListing> listing = FolderReader::read(path, false);
        return listing ? std::make_shared<const FolderListing>(std::move(*listing)) : nullptr;
    };
    const std::shared_ptr<const FolderListing> start = read(tree.nativePath(""));
    QCOMPARE(start->subFolders.size(), size_t(folders));
    FolderReadAhead readAhead(start, false);
    // The walk has read the first folder, f000, itself.
    const std::shared_ptr<const FolderListing> first = read(tree.nativePath("f000"));
    readAhead.followWalk({{start, 0}, {first, first->subFolders.size()}});
    // Taking a listing hands it over: it is taken once.
    std::shared_ptr<const FolderListing> taken;
    QTRY_VERIFY_WITH_TIMEOUT(taken || (taken = readAhead.take(*first, "sub")), 5000);
}

QTEST_GUILESS_MAIN(TestFolderWalk)

#include "tst_folderwalk.moc"
