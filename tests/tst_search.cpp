// The search as a user runs it: the main window on real folder trees.
#include "MemoryStore.h"
#include "SearchWindow.h"
#include "Stress.h"
#include "TestTree.h"
#include "mainwindow/Form1.h"
#include "system/files/FileNameCodec.h"
#include "system/walk/DirList.h"
#include "system/walk/FolderReader.h"
#include "widgets/AnimationControl.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsIdle();
    void searchThatFindsNothing();
    void lookInThatNamesNothing();
    void walkOrderIsLastSubFolderFirstThenOwnFiles();
    void subFoldersCleared();
    void folderTypedInNamedBoxMovesToLookIn();
    void contentTest_data();
    void contentTest();
    void exclusionIsCaseSensitive();
    void sizeFilter();
    void manyFilesOfAFolderAnswerAsOne();
    void stopInTheMiddleOfAWalk();
    void criterionChangedDuringWalkAppliesAfter();
    void readAheadAnswersFollowTheFilesAndCriteria_data();
    void readAheadAnswersFollowTheFilesAndCriteria();
    void listingsReadAheadFollowTheFolders();
    void clearAfterSearch();
    void enterInNamedBoxSearches();
    void animationPlaysOnlyWhileSearching();
    void closingTheWindowEndsTheProgram();
    void vanishedFolderIsSkipped();
    void unreadableFolderIsSkipped();
    void specialFilesNeverBlock();
    void animationClipThatIsAFifoNeverBlocks();
    void linkLoopsAreNotFollowed();
    void folderWithManyEntries();
    void fileOverTwoGiB();
    void deepTree();
    void namesThatAreNotUtf8();
};

void TestSearch::initTestCase()
{
    FolderReader::raiseOpenFileLimit();
}

void TestSearch::startsIdle()
{
    MemoryStore store;
    Form1 form(&store);
    QCOMPARE(panel(form, 3), QStringLiteral("Not searching"));
    QCOMPARE(panel(form, 4), QStringLiteral("Reset"));
    QVERIFY(panel(form, 1).isEmpty());
    QVERIFY(form.Command1->isEnabled());
    QVERIFY(!form.Command2->isEnabled());
    QVERIFY(form.cmdReset->isEnabled());
    QCOMPARE(form.txtSearch->text(), QStringLiteral("*.*"));
    QVERIFY(form.chkSubDir->isChecked());
    QVERIFY(form.chkSearch[0]->isChecked());
    QCOMPARE(form.cboSize->currentIndex(), -1);
    QVERIFY(form.Animation1->currentFrame() >= 0);
    for (const char *name : {"TabStrip1", "Picture1", "TabPic(0)", "TabPic(3)", "chkSearch(1)", "Frame1", "ListView1",
                             "StatusBar1", "Animation1", "dirList", "filList", "tmr_search", "ProgressBar1"})
        QVERIFY2(form.findChild<QObject *>(QString::fromLatin1(name)), name);
}

void TestSearch::searchThatFindsNothing()
{
    TestTree tree;
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QCOMPARE(panel(form, 4), QStringLiteral("0 file(s)"));
    QCOMPARE(form.getLVI(), 0);
    verifyIdleAfterSearch(form);
}

void TestSearch::lookInThatNamesNothing()
{
    TestTree tree;
    tree.file("a.txt");
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QCOMPARE(form.getLVI(), 1);
    search(form, tree.path("no/such/folder"));
    QCOMPARE(form.getLVI(), 0);
    QCOMPARE(panel(form, 3), QStringLiteral("Not searching"));
    QCOMPARE(panel(form, 4), QStringLiteral("Reset"));
    QVERIFY(form.Command1->isEnabled());
    QVERIFY(!form.Command2->isEnabled());
    QVERIFY(form.cmdReset->isEnabled());
}

void TestSearch::walkOrderIsLastSubFolderFirstThenOwnFiles()
{
    TestTree tree;
    for (const char *file : {"F/x", "F/A/x", "F/A/A1/x", "F/B/x"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path("F"));
    // All rows share one name, so the list keeps them in the order found.
    const QString f = tree.path("F");
    QCOMPARE(rowFolders(form), QStringList({f + "/B/", f + "/A/A1/", f + "/A/", f + "/"}));
    QCOMPARE(panel(form, 1), f + "/");
    QCOMPARE(panel(form, 4), QStringLiteral("4 file(s)"));
    verifyIdleAfterSearch(form);
}

void TestSearch::subFoldersCleared()
{
    TestTree tree;
    tree.file("top.txt");
    tree.file("sub/inner.txt");
    MemoryStore store;
    Form1 form(&store);
    form.chkSubDir->setChecked(false);
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"top.txt"}));
}

void TestSearch::folderTypedInNamedBoxMovesToLookIn()
{
    TestTree tree;
    tree.file("sub/a.txt");
    tree.file("sub/b.log");
    MemoryStore store;
    Form1 form(&store);
    form.txtDrive->setCurrentText(QStringLiteral("/"));
    form.txtSearch->setText(tree.path("sub/*.txt"));
    form.Command1_Click();
    QCOMPARE(form.txtSearch->text(), QStringLiteral("*.txt"));
    QCOMPARE(form.txtDrive->currentText(), tree.path("sub/"));
    QCOMPARE(rowNames(form), QStringList({"a.txt"}));
}

void TestSearch::contentTest_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("criteria");
    QTest::addColumn<QString>("result"); // empty: not listed
    QTest::newRow("position") << QByteArray("xyzabc") << "abc" << false << false << "Pos: 4";
    QTest::newRow("no match") << QByteArray("xyz") << "abc" << false << false << "";
    QTest::newRow("case ignored") << QByteArray("say hello") << "Hello" << false << false << "Pos: 5";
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

void TestSearch::contentTest()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, searchText);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, criteria);
    QFETCH(QString, result);
    TestTree tree;
    tree.file("file.txt", content);
    MemoryStore store;
    Form1 form(&store);
    form.txtSString->setText(searchText);
    form.chkSCase->setChecked(caseSensitive);
    form.chkSearch[criteria ? 1 : 0]->setChecked(true);
    search(form, tree.path());
    if (result.isEmpty()) {
        QCOMPARE(form.getLVI(), 0);
    } else {
        QCOMPARE(form.getLVI(), 1);
        QCOMPARE(form.ListView1->ListItems().Item(1).SubItems(4), result);
    }
}

void TestSearch::exclusionIsCaseSensitive()
{
    TestTree tree;
    tree.file("a.tmp");
    tree.file("A.TMP");
    tree.file("b.bak");
    tree.file("c.txt");
    MemoryStore store;
    Form1 form(&store);
    form.txtExclude->setText(QStringLiteral("*.tmp;*.bak"));
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"A.TMP", "c.txt"}));
    form.txtExclude->clear();
    search(form, tree.path());
    QCOMPARE(form.getLVI(), 4);
}

void TestSearch::sizeFilter()
{
    TestTree tree;
    tree.file("small", QByteArray(10, 'x'));
    tree.file("big", QByteArray(3500, 'x'));
    MemoryStore store;
    Form1 form(&store);
    form.cboSize->setCurrentIndex(form.cboSize->findText(QStringLiteral("At least")));
    form.txtMlen->setText(QStringLiteral("3"));
    form.cboSUnit->setCurrentIndex(1);
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"big"}));
    form.txtMlen->setText(QStringLiteral("abc"));
    search(form, tree.path());
    QCOMPARE(form.getLVI(), 2);
}

// The files of one folder are tested by several threads at once; each row
// still says what the test of its own file found, and files not named, or
// excluded by name or size, are not listed whoever looked at them.
void TestSearch::manyFilesOfAFolderAnswerAsOne()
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
    MemoryStore store;
    Form1 form(&store);
    form.txtSearch->setText(QStringLiteral("*.txt"));
    form.txtSString->setText(QStringLiteral("needle"));
    form.txtExclude->setText(QStringLiteral("skip*"));
    form.cboSize->setCurrentIndex(form.cboSize->findText(QStringLiteral("At most")));
    form.txtMlen->setText(QStringLiteral("1"));
    form.cboSUnit->setCurrentIndex(1);
    search(form, tree.path());
    QStringList found;
    for (qsizetype i = 1; i <= form.ListView1->ListItems().Count(); ++i) {
        const ListItem item = form.ListView1->ListItems().Item(i);
        found << item.Text() + ' ' + item.SubItems(4);
    }
    found.sort();
    QCOMPARE(found, expected);
}

void TestSearch::stopInTheMiddleOfAWalk()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "s3/f", "s4/f", "s5/f", "f"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    OnEnteringFolder stop(form, QStringLiteral("/s3"), [&form] { form.Command2->click(); });
    search(form, tree.path());
    QVERIFY(stop.done());
    // s5 and s4 were walked before Stop; s3 and everything after are not.
    QCOMPARE(rowFolders(form), QStringList({tree.path("s5/"), tree.path("s4/")}));
    QCOMPARE(panel(form, 4), QStringLiteral("2 file(s)"));
    verifyIdleAfterSearch(form);
}

void TestSearch::criterionChangedDuringWalkAppliesAfter()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "f"})
        tree.file(file, "abc");
    MemoryStore store;
    Form1 form(&store);
    OnEnteringFolder change(form, QStringLiteral("/s1"), [&form] { form.txtSString->setText(QStringLiteral("zzz")); });
    search(form, tree.path());
    QVERIFY(change.done());
    QCOMPARE(rowFolders(form), QStringList({tree.path("s2/")}));
    QCOMPARE(form.ListView1->ListItems().Item(1).SubItems(4), QStringLiteral("None"));
}

void TestSearch::readAheadAnswersFollowTheFilesAndCriteria_data()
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
void TestSearch::readAheadAnswersFollowTheFilesAndCriteria()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expectedFolders);
    TestTree tree;
    for (const char *folder : {"0", "a", "b", "c", "d", "e", "f", "g", "h"})
        tree.file(QByteArray(folder) + "/file.txt", QByteArray(folder) == "0" ? "nothing here" : "a needle here");
    tree.file("c/file.txt", "a needle and a thread");
    tree.file("h/file.txt", "a needle and a thread");
    MemoryStore store;
    Form1 form(&store);
    form.txtSString->setText(QStringLiteral("needle"));
    OnEnteringFolder act(form, QStringLiteral("/g"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (change == u"rewrite")
            tree.file("a/file.txt", "no longer");
        else if (change == u"remove")
            QVERIFY(QFile::remove(tree.path("b/file.txt")));
        else if (change == u"grow")
            tree.file("0/file.txt", "nothing here but a needle");
        else if (change == u"criteria")
            form.txtSString->setText(QStringLiteral("thread"));
    });
    search(form, tree.path());
    QVERIFY(act.done());
    QStringList folders;
    for (const QString &folder : rowFolders(form))
        folders << QDir(folder).dirName();
    folders.sort();
    QCOMPARE(folders, expectedFolders);
}

// A folder listed ahead and then removed, or replaced by another, is read
// as the walk finds it.
void TestSearch::listingsReadAheadFollowTheFolders()
{
    TestTree tree;
    for (const char *file : {"a/old.txt", "b/one.txt", "c/two.txt"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    OnEnteringFolder act(form, QStringLiteral("/c"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QVERIFY(QDir(tree.path("a")).removeRecursively());
        tree.file("a/new.txt");
        QVERIFY(QDir(tree.path("b")).removeRecursively());
    });
    search(form, tree.path());
    QVERIFY(act.done());
    QStringList names = rowNames(form);
    names.sort();
    QCOMPARE(names, QStringList({"new.txt", "two.txt"}));
}

void TestSearch::clearAfterSearch()
{
    TestTree tree;
    tree.file("sub/a.txt");
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QCOMPARE(form.getLVI(), 1);
    QTest::mouseClick(form.cmdReset, Qt::LeftButton);
    QCOMPARE(form.getLVI(), 0);
    QCOMPARE(panel(form, 4), QStringLiteral("Reset"));
    QCOMPARE(panel(form, 3), QStringLiteral("Not searching"));
    QCOMPARE(panel(form, 1), tree.path("sub/"));
}

void TestSearch::enterInNamedBoxSearches()
{
    TestTree tree;
    tree.file("a.txt");
    tree.file("b.log");
    MemoryStore store;
    Form1 form(&store);
    form.txtDrive->setCurrentText(tree.path());
    form.txtSearch->setText(QStringLiteral("*.log"));
    QTest::keyClick(form.txtSearch, Qt::Key_Return);
    QCOMPARE(rowNames(form), QStringList({"b.log"}));
    QCOMPARE(panel(form, 4), QStringLiteral("1 file(s)"));
    form.ListView1->ListItems().Clear();
    QTest::keyClick(form.txtDrive, Qt::Key_Enter);
    QCOMPARE(form.getLVI(), 1);
}

void TestSearch::animationPlaysOnlyWhileSearching()
{
    TestTree tree;
    tree.folder("sub");
    MemoryStore store;
    Form1 form(&store);
    bool playedDuringSearch = false;
    OnEnteringFolder look(form, QStringLiteral("/sub"), [&] {
        playedDuringSearch = form.Animation1->isPlaying();
        QCOMPARE(panel(form, 3), QStringLiteral("Searching..."));
        QVERIFY(!form.Command1->isEnabled());
        QVERIFY(form.Command2->isEnabled());
        QVERIFY(!form.cmdReset->isEnabled());
    });
    search(form, tree.path());
    QVERIFY(playedDuringSearch);
    QVERIFY(!form.Animation1->isPlaying());
    QCOMPARE(form.Animation1->currentFrame(), 0);
}

void TestSearch::closingTheWindowEndsTheProgram()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "s3/f"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    form.show();
    form.txtDrive->setCurrentText(tree.path());
    OnEnteringFolder close(form, QStringLiteral("/s2"), [&form] { form.close(); });
    QTimer::singleShot(0, &form, &Form1::Command1_Click);
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(1); });
    // The event loop ends with its last window, search or no search.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(close.done());
    QCOMPARE(rowFolders(form), QStringList({tree.path("s3/")}));
    QVERIFY(!form.isSearching());
}

void TestSearch::vanishedFolderIsSkipped()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "s3/f", "f"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    OnEnteringFolder remove(form, QStringLiteral("/s3"),
                            [&tree] { QVERIFY(QDir(tree.path("s2")).removeRecursively()); });
    search(form, tree.path());
    QVERIFY(remove.done());
    QCOMPARE(rowFolders(form), QStringList({tree.path("s3/"), tree.path("s1/"), tree.path() + "/"}));
    verifyIdleAfterSearch(form);
}

void TestSearch::unreadableFolderIsSkipped()
{
    if (geteuid() == 0)
        QSKIP("permissions do not keep root out");
    TestTree tree;
    tree.file("closed/f");
    tree.file("open/f");
    QVERIFY(QFile::setPermissions(tree.path("closed"), QFileDevice::Permissions()));
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QFile::setPermissions(tree.path("closed"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(rowFolders(form), QStringList({tree.path("open/")}));
    verifyIdleAfterSearch(form);
}

void TestSearch::specialFilesNeverBlock()
{
    TestTree tree;
    tree.fifo("pipe");
    tree.link("pipe", "link-to-pipe");
    tree.file("plain", "needle");
    MemoryStore store;
    Form1 form(&store);
    form.txtSString->setText(QStringLiteral("needle"));
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"plain"}));
}

// The animation is opened by bare name from the current folder at start-up
// and at every search.
void TestSearch::animationClipThatIsAFifoNeverBlocks()
{
    TestTree tree;
    tree.fifo("search.avi");
    tree.file("plain");
    const CurrentFolder current(tree.path());
    const FifoRescue rescue(tree.nativePath("search.avi"));
    QElapsedTimer clock;
    clock.start();
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QVERIFY2(clock.elapsed() < 2000, "blocked on the clip");
    QCOMPARE(rowNames(form), QStringList({"plain"}));
    QVERIFY(form.Animation1->currentFrame() >= 0); // the shipped clip instead
}

void TestSearch::linkLoopsAreNotFollowed()
{
    TestTree tree;
    tree.file("sub/f");
    tree.link("..", "sub/up");
    tree.link(".", "self");
    tree.link("sub/f", "file-link");
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"f", "file-link"}));
}

void TestSearch::folderWithManyEntries()
{
    SKIP_UNLESS_STRESS();
    TestTree tree;
    const int count = 33000;
    for (int i = 0; i < count; ++i)
        tree.file("many/" + QByteArray::number(i));
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QCOMPARE(form.getLVI(), count);
    QCOMPARE(panel(form, 4), QStringLiteral("33000 file(s)"));
    // Natural order: 9 before 10.
    QCOMPARE(form.ListView1->ListItems().Item(10).Text(), QStringLiteral("9"));
    QCOMPARE(form.ListView1->ListItems().Item(count).Text(), QString::number(count - 1));
}

void TestSearch::fileOverTwoGiB()
{
    TestTree tree;
    tree.file("big");
    QVERIFY(::truncate(tree.nativePath("big").constData(), qint64(3) << 30) == 0);
    MemoryStore store;
    Form1 form(&store);
    form.cboSize->setCurrentIndex(form.cboSize->findText(QStringLiteral("At least")));
    form.txtMlen->setText(QStringLiteral("3000"));
    form.cboSUnit->setCurrentIndex(2);
    search(form, tree.path());
    QCOMPARE(form.getLVI(), 1);
    QCOMPARE(form.ListView1->ListItems().Item(1).SubItems(2), QLocale().toString(3145728));
}

void TestSearch::deepTree()
{
    SKIP_UNLESS_STRESS();
    TestTree tree;
    const int depth = 10000;
    tree.folderChain("", "d", depth, "bottom.txt");
    tree.file("top.txt");

    MemoryStore store;
    Form1 form(&store);
    form.txtSearch->setText(QStringLiteral("*.txt"));
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"bottom.txt", "top.txt"}));
    QCOMPARE(form.ListView1->ListItems().Item(1).SubItems(1).count(QStringLiteral("/d")), depth);
    verifyIdleAfterSearch(form);
}

void TestSearch::namesThatAreNotUtf8()
{
    TestTree tree;
    tree.file("caf\xe9.txt", "hello");
    MemoryStore store;
    Form1 form(&store);
    search(form, tree.path());
    QCOMPARE(form.getLVI(), 1);
    const ListItem item = form.ListView1->ListItems().Item(1);
    QCOMPARE(form.ListView1->model()->index(0, 0).data().toString(), QString::fromUtf8("caf\xef\xbf\xbd.txt"));
    // The row's texts still name the very file.
    const QByteArray path = FileNameCodec::encode(item.SubItems(1) + item.Text());
    QCOMPARE(path, tree.nativePath("caf\xe9.txt"));
    QCOMPARE(::access(path.constData(), R_OK), 0);
    // The temporary folder's own removal cannot name it.
    QCOMPARE(::unlink(path.constData()), 0);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
