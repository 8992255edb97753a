// The search on its own, on real folder trees: a SearchRun with a host that
// holds the criteria as plain fields and keeps the rows it is given.
#include "OnEnteringFolder.h"
#include "Stress.h"
#include "TestTree.h"
#include "WalkLists.h"
#include "core/results/ResultText.h"
#include "system/files/FileNameCodec.h"
#include "system/search/SearchRun.h"
#include "system/walk/FolderReader.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Runs searches as the main window does, answering from fields that are
// read at every call, as the window reads its controls.
class SearchBench : public SearchHost {
public:
    // The criteria.
    QString namePattern = QStringLiteral("*");
    QStringList exclusions;
    bool subFolders = true;
    // Whether a file of a length passes; when empty every file passes, its
    // length not even read.
    std::function<bool(qint64)> sizePasses;
    ContentQuery query;

    // What the last search told.
    QStringList foldersShown;
    QList<ResultRow> rows;

    // Searches `folder` as the Search button does once the window has read
    // the criteria.
    void search(const QString &folder)
    {
        foldersShown.clear();
        rows.clear();
        QVERIFY(lists.dirList.setPath(folder));
        lists.filList.setPattern(namePattern);
        run.setExclusions(exclusions);
        run.run(lists.dirList.Path(), QString());
        QVERIFY(!run.isSearching());
    }

    // Runs `action` once, in the search's turn on entering a folder whose
    // path ends with `suffix`.
    OnEnteringFolder onEntering(const QString &suffix, std::function<void()> action)
    {
        return {lists.dirList, [this] { return run.isSearching(); }, suffix, std::move(action)};
    }

    QStringList rowNames() const { return rowTexts(&ResultRow::name); }
    QStringList rowFolders() const { return rowTexts(&ResultRow::folder); }
    // The Result column of each row.
    QStringList rowResults() const
    {
        QStringList results;
        for (const ResultRow &row : rows)
            results << ResultText::resultText(row);
        return results;
    }

    WalkLists lists;
    SearchRun run{lists.dirList, lists.filList, *this};

private:
    bool subFoldersWanted() override { return subFolders; }
    bool solveSize(qsizetype fileIndex) override
    {
        if (!sizePasses)
            return true;
        const std::optional<FileFacts> facts = lists.filList.facts(fileIndex);
        return facts && sizePasses(facts->size);
    }
    ContentQuery contentQuery() override { return query; }
    void showFolder(const QString &folderText) override { foldersShown << folderText; }
    void addResult(ResultRow row) override { rows << std::move(row); }

    QStringList rowTexts(QString ResultRow::*text) const
    {
        QStringList texts;
        for (const ResultRow &row : rows)
            texts << row.*text;
        return texts;
    }
};

int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// The descriptors the process has open, once they stay the same a while:
// the thread that reads folders ahead finishes the folder it reads after a
// search has ended.
int settledOpenDescriptors()
{
    int before = openDescriptors();
    for (int tries = 0; tries < 50; ++tries) {
        QTest::qWait(20);
        const int now = openDescriptors();
        if (now == before)
            break;
        before = now;
    }
    return before;
}

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

} // namespace

class TestSearchRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void walkOrderIsLastSubFolderFirstThenOwnFiles();
    void subFoldersCleared();
    void contentTest_data();
    void contentTest();
    void exclusionIsCaseSensitive();
    void sizeFilter();
    void filesExaminedCountsEveryFileOfTheLastSearch();
    void manyFilesOfAFolderAnswerAsOne();
    void stopInTheMiddleOfAWalk();
    void criterionChangedDuringWalkAppliesAfter();
    void readAheadAnswersFollowTheFilesAndCriteria_data();
    void readAheadAnswersFollowTheFilesAndCriteria();
    void listingsReadAheadFollowTheFolders();
    void factsAreThoseOfTheFilesWhenTheWalkComes_data();
    void factsAreThoseOfTheFilesWhenTheWalkComes();
    void searchesLeaveNoFolderOpen_data();
    void searchesLeaveNoFolderOpen();
    void contentSearchLeavesAccessTimes_data();
    void contentSearchLeavesAccessTimes();
    void vanishedFolderIsSkipped();
    void unreadableFolderIsSkipped();
    void specialFilesNeverBlock();
    void linkLoopsAreNotFollowed();
    void folderMountedInsideItselfIsSearchedOnce();
    void folderWithManyEntries();
    void fileOverTwoGiB();
    void deepTree();
    void namesThatAreNotUtf8();
};

void TestSearchRun::initTestCase()
{
    FolderReader::raiseOpenFileLimit();
}

void TestSearchRun::walkOrderIsLastSubFolderFirstThenOwnFiles()
{
    TestTree tree;
    for (const char *file : {"F/x", "F/A/x", "F/A/A1/x", "F/B/x"})
        tree.file(file);
    SearchBench bench;
    bench.search(tree.path("F"));
    const QString f = tree.path("F");
    const QStringList walked{f + "/B/", f + "/A/A1/", f + "/A/", f + "/"};
    QCOMPARE(bench.rowFolders(), walked);
    QCOMPARE(bench.foldersShown, walked);
}

void TestSearchRun::subFoldersCleared()
{
    TestTree tree;
    tree.file("top.txt");
    tree.file("sub/inner.txt");
    SearchBench bench;
    bench.subFolders = false;
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList({"top.txt"}));
}

void TestSearchRun::contentTest_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("searchText"); // lower-cased where case is ignored
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("criteria");
    QTest::addColumn<QString>("result"); // empty: not listed
    QTest::newRow("position") << QByteArray("xyzabc") << "abc" << false << false << "Pos: 4";
    QTest::newRow("no match") << QByteArray("xyz") << "abc" << false << false << "";
    QTest::newRow("case ignored") << QByteArray("say HeLLo") << "hello" << false << false << "Pos: 5";
    QTest::newRow("case kept") << QByteArray("say hello") << "Hello" << true << false << "";
    QTest::newRow("characters before counted") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"
                                                             "abc")
                                               << "abc" << true << false << "Pos: 4";
    QTest::newRow("bad byte is one character") << QByteArray("\xff"
                                                             "x"
                                                             "\x80"
                                                             "abc")
                                               << "abc" << true << false << "Pos: 4";
    QTest::newRow("UTF-8 mark not counted") << QByteArray("\xef\xbb\xbf"
                                                          "abc")
                                            << "abc" << true << false << "Pos: 1";
    QTest::newRow("UTF-16 text") << QByteArray("\xff\xfe"
                                               "a\0b\0c\0",
                                               8)
                                 << "bc" << true << false << "Pos: 2";
    QTest::newRow("non-ASCII case ignored")
        << QByteArray("\xc3\x89T\xc3\x89") << "\u00e9t\u00e9" << false << false << "Pos: 1";
    QTest::newRow("criteria, whole text") << QByteArray("abc") << "abc" << true << true << "Criteria matched";
    QTest::newRow("criteria, more text") << QByteArray("abcd") << "abc" << true << true << "";
    QTest::newRow("criteria, anywhere") << QByteArray("xxabcxx") << "*abc*" << true << true << "Criteria matched";
    QTest::newRow("criteria, case ignored") << QByteArray("XXABCXX") << "*abc*" << false << true << "Criteria matched";
    QTest::newRow("criteria, over lines")
        << QByteArray("one\ntwo 42\n") << "one*##*" << true << true << "Criteria matched";
}

void TestSearchRun::contentTest()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, searchText);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, criteria);
    QFETCH(QString, result);
    TestTree tree;
    tree.file("file.txt", content);
    SearchBench bench;
    bench.query = {searchText, !caseSensitive, criteria};
    bench.search(tree.path());
    QCOMPARE(bench.rowResults(), result.isEmpty() ? QStringList() : QStringList{result});
}

void TestSearchRun::exclusionIsCaseSensitive()
{
    TestTree tree;
    tree.file("a.tmp");
    tree.file("A.TMP");
    tree.file("b.bak");
    tree.file("c.txt");
    SearchBench bench;
    bench.exclusions = QStringList{"*.tmp", "*.bak"};
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList({"A.TMP", "c.txt"}));
    bench.exclusions.clear();
    bench.search(tree.path());
    QCOMPARE(bench.rows.size(), 4);
}

void TestSearchRun::sizeFilter()
{
    TestTree tree;
    tree.file("small", QByteArray(10, 'x'));
    tree.file("big", QByteArray(3500, 'x'));
    SearchBench bench;
    bench.sizePasses = [](qint64 size) { return size >= 3000; };
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList({"big"}));
    QCOMPARE(bench.rows[0].size, 3500);
    bench.sizePasses = [](qint64 size) { return size >= 0; };
    bench.search(tree.path());
    QCOMPARE(bench.rows.size(), 2);
}

// Every file the walk steps through counts, listed or not: those the name
// pattern lets through, whatever the other criteria say of them.
void TestSearchRun::filesExaminedCountsEveryFileOfTheLastSearch()
{
    TestTree tree;
    tree.file("sub/found.txt", "needle");
    tree.file("sub/other.txt", "nothing");
    tree.file("excluded.txt", "needle");
    tree.file("unnamed.log", "needle");
    SearchBench bench;
    bench.namePattern = QStringLiteral("*.txt");
    bench.exclusions = QStringList{"excluded*"};
    bench.query.text = QStringLiteral("needle");
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList({"found.txt"}));
    QCOMPARE(bench.run.filesExamined(), 3);
    bench.search(tree.path("sub"));
    QCOMPARE(bench.run.filesExamined(), 2);
}

// The files of one folder are tested by several threads at once; each row
// still says what the test of its own file found, and files not named, or
// excluded by name or size, are not listed whoever looked at them.
void TestSearchRun::manyFilesOfAFolderAnswerAsOne()
{
    TestTree tree;
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        const bool excluded = i % 10 == 0;
        const bool tooBig = i % 11 == 0;
        const bool unnamed = i % 7 == 0;
        const QString name = QStringLiteral("%1%2.%3")
                                 .arg(excluded ? "skip" : "file")
                                 .arg(i, 3, 10, QChar('0'))
                                 .arg(unnamed ? "dat" : "txt");
        QByteArray content = QByteArray(i % 13, '.') + (i % 3 == 0 ? "needle" : "noodle");
        if (tooBig)
            content += QByteArray(5000, '-');
        tree.file(name.toUtf8(), content);
        if (!excluded && !tooBig && !unnamed && i % 3 == 0)
            expected << QStringLiteral("%1 Pos: %2").arg(name).arg(i % 13 + 1);
    }
    SearchBench bench;
    bench.namePattern = QStringLiteral("*.txt");
    bench.query.text = QStringLiteral("needle");
    bench.exclusions = QStringList{"skip*"};
    bench.sizePasses = [](qint64 size) { return size <= 1000; };
    bench.search(tree.path());
    QStringList found;
    for (const ResultRow &row : bench.rows)
        found << row.name + ' ' + ResultText::resultText(row);
    QCOMPARE(sorted(found), expected);
}

void TestSearchRun::stopInTheMiddleOfAWalk()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "s3/f", "s4/f", "s5/f", "f"})
        tree.file(file);
    SearchBench bench;
    auto stop = bench.onEntering(QStringLiteral("/s3"), [&bench] { bench.run.stop(); });
    bench.search(tree.path());
    QVERIFY(stop.done());
    // s5 and s4 were walked before Stop; s3 and everything after are not.
    QCOMPARE(bench.rowFolders(), QStringList({tree.path("s5/"), tree.path("s4/")}));
    QCOMPARE(bench.run.filesExamined(), 2);
}

void TestSearchRun::criterionChangedDuringWalkAppliesAfter()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "f"})
        tree.file(file, "abc");
    SearchBench bench;
    auto change = bench.onEntering(QStringLiteral("/s1"), [&bench] { bench.query.text = QStringLiteral("zzz"); });
    bench.search(tree.path());
    QVERIFY(change.done());
    QCOMPARE(bench.rowFolders(), QStringList({tree.path("s2/")}));
    QCOMPARE(bench.rowResults(), QStringList({"None"}));
}

void TestSearchRun::readAheadAnswersFollowTheFilesAndCriteria_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expectedFolders");
    // The walk takes the folders from the last to the first: h first, 0
    // last. The change comes on entering g, after the files of the folders
    // before had time to be read ahead.
    QTest::newRow("nothing changed") << "none" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("a file rewritten") << "rewrite" << QStringList{"b", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("a file removed") << "remove" << QStringList{"a", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("a file grown to hold the text")
        << "grow" << QStringList{"0", "a", "b", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("the text changed") << "criteria" << QStringList{"c", "h"};
}

// Answers read ahead are used only for a file as it is when the walk comes
// to it, and for the criteria as they are then.
void TestSearchRun::readAheadAnswersFollowTheFilesAndCriteria()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expectedFolders);
    TestTree tree;
    for (const char *folder : {"0", "a", "b", "c", "d", "e", "f", "g", "h"})
        tree.file(QByteArray(folder) + "/file.txt", QByteArray(folder) == "0" ? "nothing here" : "a needle here");
    tree.file("c/file.txt", "a needle and a thread");
    tree.file("h/file.txt", "a needle and a thread");
    SearchBench bench;
    bench.query.text = QStringLiteral("needle");
    auto act = bench.onEntering(QStringLiteral("/g"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (change == u"rewrite")
            tree.file("a/file.txt", "no longer");
        else if (change == u"remove")
            QVERIFY(QFile::remove(tree.path("b/file.txt")));
        else if (change == u"grow")
            tree.file("0/file.txt", "nothing here but a needle");
        else if (change == u"criteria")
            bench.query.text = QStringLiteral("thread");
    });
    bench.search(tree.path());
    QVERIFY(act.done());
    QStringList folders;
    for (const QString &folder : bench.rowFolders())
        folders << QDir(folder).dirName();
    QCOMPARE(sorted(folders), expectedFolders);
}

// A folder listed ahead and then removed, or replaced by another, is read
// as the walk finds it.
void TestSearchRun::listingsReadAheadFollowTheFolders()
{
    TestTree tree;
    for (const char *file : {"a/old.txt", "b/one.txt", "c/two.txt"})
        tree.file(file);
    SearchBench bench;
    auto act = bench.onEntering(QStringLiteral("/c"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QVERIFY(QDir(tree.path("a")).removeRecursively());
        tree.file("a/new.txt");
        QVERIFY(QDir(tree.path("b")).removeRecursively());
    });
    bench.search(tree.path());
    QVERIFY(act.done());
    QCOMPARE(sorted(bench.rowNames()), QStringList({"new.txt", "two.txt"}));
}

void TestSearchRun::factsAreThoseOfTheFilesWhenTheWalkComes_data()
{
    QTest::addColumn<QByteArray>("newContent");
    QTest::newRow("nothing changed") << QByteArray("x");
    QTest::newRow("files grown") << QByteArray("xxxxx");
    QTest::newRow("files emptied") << QByteArray();
}

// The sizes of a folder's files, which the thread that reads folders ahead
// helps to read, are those the files have when the walk comes to them.
void TestSearchRun::factsAreThoseOfTheFilesWhenTheWalkComes()
{
    QFETCH(QByteArray, newContent);
    TestTree tree;
    const int filesAFolder = 20;
    for (const char *folder : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        for (int file = 0; file < filesAFolder; ++file)
            tree.file(QByteArray(folder) + "/f" + QByteArray::number(file), "x");
    }
    SearchBench bench;
    // The walk takes h first and a last: by the time it enters g, the
    // folders before it have long been read ahead.
    auto act = bench.onEntering(QStringLiteral("/g"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int file = 0; file < filesAFolder; ++file)
            tree.file("a/f" + QByteArray::number(file), newContent);
    });
    bench.search(tree.path());
    QVERIFY(act.done());
    QCOMPARE(bench.rows.size(), 8 * filesAFolder);
    for (const ResultRow &row : bench.rows) {
        const qint64 expected = QDir(row.folder).dirName() == u"a" ? newContent.size() : 1;
        QCOMPARE(row.size, expected);
    }
}

void TestSearchRun::searchesLeaveNoFolderOpen_data()
{
    QTest::addColumn<QString>("contentText");
    QTest::newRow("listing") << QString();
    QTest::newRow("content") << QStringLiteral("needle");
}

// The folders a search is done with are let go of on other threads, some
// of them many folders later: by the end of the search every one is closed.
void TestSearchRun::searchesLeaveNoFolderOpen()
{
    QFETCH(QString, contentText);
    TestTree tree;
    const int folders = 300;
    for (int folder = 0; folder < folders; ++folder) {
        const QByteArray name = "f" + QByteArray::number(folder);
        tree.file(name + "/a.txt", "needle");
        tree.file(name + "/b.txt", "hay");
        tree.file(name + "/sub/c.txt", "needle");
    }
    SearchBench bench;
    bench.query.text = contentText;
    bench.search(tree.path());
    const int afterOne = settledOpenDescriptors();
    for (int search = 0; search < 3; ++search)
        bench.search(tree.path());
    // The thread that read ahead for the last search may still hold a
    // folder or two, and one for the first may have been counted: fewer is
    // fine, and more only for a while.
    QTRY_VERIFY_WITH_TIMEOUT(openDescriptors() <= afterOne, 5000);
    QCOMPARE(bench.rows.size(), contentText.isEmpty() ? 3 * folders : 2 * folders);
}

void TestSearchRun::contentSearchLeavesAccessTimes_data()
{
    QTest::addColumn<int>("files");
    QTest::newRow("tested by the walk") << 1;
    QTest::newRow("shared with the workers") << 12;
}

// Reading a file to search it does not mark it read. Its access time is
// older than a day, which a mount with relative access times would update.
void TestSearchRun::contentSearchLeavesAccessTimes()
{
    QFETCH(int, files);
    TestTree tree;
    const std::time_t now = std::time(nullptr);
    const timespec times[2] = {{now - 2 * 86400, 0}, {now - 3 * 86400, 0}};
    const auto nameOf = [](int file) { return "f" + QByteArray::number(file) + ".txt"; };
    for (int file = 0; file < files; ++file) {
        tree.file(nameOf(file), "hay needle");
        QCOMPARE(utimensat(AT_FDCWD, tree.nativePath(nameOf(file)).constData(), times, 0), 0);
    }
    SearchBench bench;
    bench.query.text = QStringLiteral("needle");
    bench.search(tree.path());
    QCOMPARE(bench.rows.size(), files);
    for (int file = 0; file < files; ++file) {
        struct stat info {};
        QCOMPARE(stat(tree.nativePath(nameOf(file)).constData(), &info), 0);
        QCOMPARE(info.st_atim.tv_sec, times[0].tv_sec);
    }
}

void TestSearchRun::vanishedFolderIsSkipped()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "s3/f", "f"})
        tree.file(file);
    SearchBench bench;
    auto remove =
        bench.onEntering(QStringLiteral("/s3"), [&tree] { QVERIFY(QDir(tree.path("s2")).removeRecursively()); });
    bench.search(tree.path());
    QVERIFY(remove.done());
    QCOMPARE(bench.rowFolders(), QStringList({tree.path("s3/"), tree.path("s1/"), tree.path() + "/"}));
}

void TestSearchRun::unreadableFolderIsSkipped()
{
    if (geteuid() == 0)
        QSKIP("permissions do not keep root out");
    TestTree tree;
    tree.file("closed/f");
    tree.file("open/f");
    QVERIFY(QFile::setPermissions(tree.path("closed"), QFileDevice::Permissions()));
    SearchBench bench;
    bench.search(tree.path());
    QFile::setPermissions(tree.path("closed"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(bench.rowFolders(), QStringList({tree.path("open/")}));
}

void TestSearchRun::specialFilesNeverBlock()
{
    TestTree tree;
    tree.fifo("pipe");
    tree.link("pipe", "link-to-pipe");
    tree.file("plain", "needle");
    SearchBench bench;
    bench.query.text = QStringLiteral("needle");
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList({"plain"}));
}

void TestSearchRun::linkLoopsAreNotFollowed()
{
    TestTree tree;
    tree.file("sub/f");
    tree.link("..", "sub/up");
    tree.link(".", "self");
    tree.link("sub/f", "file-link");
    SearchBench bench;
    bench.search(tree.path());
    QCOMPARE(sorted(bench.rowNames()), QStringList({"f", "file-link"}));
}

// A folder mounted inside itself is the same folder a level down: the walk
// and the thread that reads ahead of it pass it over.
void TestSearchRun::folderMountedInsideItselfIsSearchedOnce()
{
    TestTree tree;
    tree.file("a/f.txt");
    tree.file("a/loop/hidden by the mount.txt");
    const QByteArray folder = tree.nativePath("a");
    const QByteArray mountPoint = tree.nativePath("a/loop");
    if (::mount(folder.constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("no right to mount a folder here");
    // Before the tree goes: a folder still mounted cannot be removed.
    const auto unmount = qScopeGuard([&] { QCOMPARE(::umount2(mountPoint.constData(), MNT_DETACH), 0); });
    SearchBench bench;
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList{"f.txt"});
    QCOMPARE(bench.rowFolders(), QStringList{tree.path("a/")});
}

void TestSearchRun::folderWithManyEntries()
{
    SKIP_UNLESS_STRESS();
    TestTree tree;
    const int count = 33000;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        tree.file("many/" + QByteArray::number(i));
        names << QString::number(i);
    }
    SearchBench bench;
    bench.search(tree.path());
    QCOMPARE(bench.rows.size(), count);
    QCOMPARE(sorted(bench.rowNames()), sorted(names));
}

void TestSearchRun::fileOverTwoGiB()
{
    TestTree tree;
    tree.file("big");
    QVERIFY(::truncate(tree.nativePath("big").constData(), qint64(3) << 30) == 0);
    SearchBench bench;
    bench.sizePasses = [](qint64 size) { return size >= 3'000'000'000; };
    bench.search(tree.path());
    QCOMPARE(bench.rows.size(), 1);
    QCOMPARE(bench.rows[0].size, qint64(3) << 30);
}

void TestSearchRun::deepTree()
{
    SKIP_UNLESS_STRESS();
    TestTree tree;
    const int depth = 10000;
    tree.folderChain("", "d", depth, "bottom.txt");
    tree.file("top.txt");
    SearchBench bench;
    bench.namePattern = QStringLiteral("*.txt");
    bench.search(tree.path());
    QCOMPARE(bench.rowNames(), QStringList({"bottom.txt", "top.txt"}));
    QCOMPARE(bench.rows[0].folder.count(QStringLiteral("/d")), depth);
}

void TestSearchRun::namesThatAreNotUtf8()
{
    TestTree tree;
    tree.file("caf\xe9.txt", "hello");
    SearchBench bench;
    bench.search(tree.path());
    QCOMPARE(bench.rows.size(), 1);
    const ResultRow &row = bench.rows[0];
    QCOMPARE(FileNameCodec::displayText(row.name), QString::fromUtf8("caf\xef\xbf\xbd.txt"));
    // The row's texts still name the very file.
    const QByteArray path = FileNameCodec::encode(ResultText::fullPath(row));
    QCOMPARE(path, tree.nativePath("caf\xe9.txt"));
    QCOMPARE(::access(path.constData(), R_OK), 0);
    // The temporary folder's own removal cannot name it.
    QCOMPARE(::unlink(path.constData()), 0);
}

QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
