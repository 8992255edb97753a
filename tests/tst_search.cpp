// The search as a user runs it from the main window: its buttons, its
// panels and the animation, and that the window hands the search its
// criteria and lists what it finds (the search itself: tst_searchrun).
#include "MemoryStore.h"
#include "SearchWindow.h"
#include "TestTree.h"
#include "mainwindow/Form1.h"
#include "widgets/AnimationControl.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Each slot builds its own tree, MemoryStore and Form1, so no test sees another's files, stored
// options or window state.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void startsIdle();
    void searchThatFindsNothing();
    void lookInThatNamesNothing();
    void searchThroughTheWindowListsWhatTheSearchFinds();
    void folderTypedInNamedBoxMovesToLookIn();
    void stopButtonEndsTheSearch();
    void clearAfterSearch();
    void enterInNamedBoxSearches();
    void animationPlaysOnlyWhileSearching();
    void closingTheWindowEndsTheProgram();
    void animationClipThatIsAFifoNeverBlocks();
    void hiddenFilesAsStored_data();
    void hiddenFilesAsStored();
    void hiddenFilesItemIsRememberedAndReadAtSearchStart();
};

namespace {

// Hidden files and folders at two levels, and a hidden link to a folder.
void makeTreeWithHiddenFiles(const TestTree &tree)
{
    tree.file("x.txt");
    tree.file(".dot.txt");
    tree.file("vis/y.txt");
    tree.file(".h/z.txt");
    tree.file(".h/.i/w.txt");
    // allFiles holds y.txt once and no ".to-folder", so with hidden files included the hidden link
    // to vis is expected neither listed as a row nor walked into a second time.
    tree.link("vis", ".to-folder");
}

// Sorting makes the comparison hold whatever order the walk lists the folders in.
QStringList sortedRowNames(Form1 &form)
{
    QStringList names = rowNames(form);
    names.sort();
    return names;
}

// Kept in sorted order to match sortedRowNames; visible files are x.txt and y.txt alone, since
// .dot.txt, .h and .h/.i are all hidden.
const QStringList visibleFiles{"x.txt", "y.txt"};
const QStringList allFiles{".dot.txt", "w.txt", "x.txt", "y.txt", "z.txt"};
// Panel5 carries this suffix only while hidden files are included, so its presence is checked
// against the menu item.
const QString hiddenFilesSummary = QStringLiteral(" \u00B7 hidden files included");

} // namespace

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
    // The default criteria: pattern *.*, sub-folders on, the first search option chosen and no
    // size condition selected (index -1).
    QCOMPARE(form.txtSearch->text(), QStringLiteral("*.*"));
    QVERIFY(form.chkSubDir->isChecked());
    QVERIFY(form.chkSearch[0]->isChecked());
    QCOMPARE(form.cboSize->currentIndex(), -1);
    QVERIFY(form.Animation1->currentFrame() >= 0);
    // The names with an index in brackets are object names of array members; QVERIFY2 prints the
    // missing name on failure.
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
    // An empty tree still ends the search with a count of zero rather than leaving "Reset" in
    // panel 4.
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
    // A Look in path that does not exist empties the previous row and returns to the idle state
    // with "Reset" in panel 4, not "0 file(s)".
    search(form, tree.path("no/such/folder"));
    QCOMPARE(form.getLVI(), 0);
    QCOMPARE(panel(form, 3), QStringLiteral("Not searching"));
    QCOMPARE(panel(form, 4), QStringLiteral("Reset"));
    QVERIFY(form.Command1->isEnabled());
    QVERIFY(!form.Command2->isEnabled());
    QVERIFY(form.cmdReset->isEnabled());
}

// The criteria on the window's pages reach the search, and what it finds
// reaches the list and the panels: each criterion below leaves out one file.
void TestSearch::searchThroughTheWindowListsWhatTheSearchFinds()
{
    TestTree tree;
    // Each other file fails exactly one criterion: other.log the *.txt pattern, skip.txt the
    // exclusion, big.txt the size bound, none.txt the text, and sub/deep.txt the cleared
    // sub-folders box.
    tree.file("match.txt", "a Needle here");
    tree.file("other.log", "needle");
    tree.file("skip.txt", "needle");
    // At 6 + 5000 = 5006 bytes this file must fail "At most 1" in the unit at index 1, while
    // match.txt at 13 bytes passes.
    tree.file("big.txt", "needle" + QByteArray(5000, '-'));
    tree.file("none.txt", "nothing");
    tree.file("sub/deep.txt", "needle");
    MemoryStore store;
    Form1 form(&store);
    form.txtSearch->setText(QStringLiteral("*.txt"));
    form.chkSubDir->setChecked(false);
    form.txtSString->setText(QStringLiteral("NEEDLE"));
    form.chkSCase->setChecked(false);
    form.txtExclude->setText(QStringLiteral("skip*;*.bak"));
    form.cboSize->setCurrentIndex(form.cboSize->findText(QStringLiteral("At most")));
    form.txtMlen->setText(QStringLiteral("1"));
    form.cboSUnit->setCurrentIndex(1);
    form.txtDrive->setCurrentText(tree.path());
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QCOMPARE(rowNames(form), QStringList({"match.txt"}));
    // With case ignored, "NEEDLE" is found in "a Needle here" at character 3, counting from 1.
    QCOMPARE(form.ListView1->ListItems().Item(1).SubItems(4), QStringLiteral("Pos: 3"));
    // Panel 1 names the folder searched last, with a trailing slash.
    QCOMPARE(panel(form, 1), tree.path() + "/");
    QCOMPARE(panel(form, 4), QStringLiteral("1 file(s)"));
    verifyIdleAfterSearch(form);

    form.chkSubDir->setChecked(true);
    form.chkSCase->setChecked(true);
    form.chkSearch[1]->setChecked(true);
    form.txtSString->setText(QStringLiteral("*needle*"));
    // Now only deep.txt passes: sub-folders are back, match.txt's "Needle" fails the
    // case-sensitive "*needle*", and the name, exclusion and size criteria still hold the others
    // out.
    search(form, tree.path());
    QCOMPARE(rowNames(form), QStringList({"deep.txt"}));
    QCOMPARE(form.ListView1->ListItems().Item(1).SubItems(4), QStringLiteral("Criteria matched"));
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
    // The Look in box starts as "/" to show that the folder part of the typed pattern replaces it,
    // leaving only "*.txt" in the named box.
    form.Command1_Click();
    QCOMPARE(form.txtSearch->text(), QStringLiteral("*.txt"));
    QCOMPARE(form.txtDrive->currentText(), tree.path("sub/"));
    QCOMPARE(rowNames(form), QStringList({"a.txt"}));
}

void TestSearch::stopButtonEndsTheSearch()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "f"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    // The walk takes the last sub-folder first, s2 before s1, so Stop comes after s2's file is
    // listed and before s1's and the top folder's.
    auto stop = onEnteringFolder(form, QStringLiteral("/s1"), [&form] {
        QVERIFY(form.Command2->isEnabled());
        QTest::mouseClick(form.Command2, Qt::LeftButton);
    });
    search(form, tree.path());
    QVERIFY(stop.done());
    QCOMPARE(rowFolders(form), QStringList({tree.path("s2/")}));
    QCOMPARE(panel(form, 4), QStringLiteral("1 file(s)"));
    verifyIdleAfterSearch(form);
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
    // Reset clears the list and panels 3 and 4, but the test expects panel 1 to still name sub/.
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
    // Return in the named box starts a search without the Search button being clicked.
    QTest::keyClick(form.txtSearch, Qt::Key_Return);
    QCOMPARE(rowNames(form), QStringList({"b.log"}));
    QCOMPARE(panel(form, 4), QStringLiteral("1 file(s)"));
    // The list is emptied first, so the single row after Enter in the Look in box proves that a
    // second search ran.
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
    // The checks run inside the search, on entering sub, where the buttons must show a search in
    // progress.
    auto look = onEnteringFolder(form, QStringLiteral("/sub"), [&] {
        playedDuringSearch = form.Animation1->isPlaying();
        QCOMPARE(panel(form, 3), QStringLiteral("Searching..."));
        QVERIFY(!form.Command1->isEnabled());
        QVERIFY(form.Command2->isEnabled());
        QVERIFY(!form.cmdReset->isEnabled());
    });
    search(form, tree.path());
    QVERIFY(playedDuringSearch);
    QVERIFY(!form.Animation1->isPlaying());
    // Once the search ends, the animation has stopped and is back at frame 0.
    QCOMPARE(form.Animation1->currentFrame(), 0);
}

void TestSearch::closingTheWindowEndsTheProgram()
{
    TestTree tree;
    for (const char *file : {"s1/f", "s2/f", "s3/f"})
        tree.file(file);
    MemoryStore store;
    Form1 form(&store);
    // The window must be shown for closing it to end the event loop as the last window.
    form.show();
    form.txtDrive->setCurrentText(tree.path());
    // The walk goes s3, s2, s1: closing on entering s2 leaves s3's file listed and nothing from s2
    // or s1.
    auto close = onEnteringFolder(form, QStringLiteral("/s2"), [&form] { form.close(); });
    // The search is started from inside the event loop, so that closing the window can end the
    // loop while the search is still walking.
    QTimer::singleShot(0, &form, &Form1::Command1_Click);
    // The search could keep the loop running after the window closes; this timer ends the loop
    // with 1 after 20 seconds, which fails the comparison below.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(1); });
    // The event loop ends with its last window, search or no search.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(close.done());
    QCOMPARE(rowFolders(form), QStringList({tree.path("s3/")}));
    QVERIFY(!form.isSearching());
}

// The animation is opened by bare name from the current folder at start-up
// and at every search.
void TestSearch::animationClipThatIsAFifoNeverBlocks()
{
    TestTree tree;
    // Opening a FIFO for reading waits for a writer, so a clip named search.avi that is a FIFO
    // would hold up start-up and the search.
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
    // Only "plain" is listed: the FIFO is not a row, and the default *.* still lets a name with no
    // dot through.
    QCOMPARE(rowNames(form), QStringList({"plain"}));
    QVERIFY(form.Animation1->currentFrame() >= 0); // the shipped clip instead
}

void TestSearch::hiddenFilesAsStored_data()
{
    // A null string stands for an absent key; an empty string would be a stored value.
    QTest::addColumn<QString>("stored"); // null: nothing stored
    QTest::addColumn<bool>("included");
    QTest::newRow("nothing stored") << QString() << false;
    QTest::newRow("stored on") << QStringLiteral("1") << true;
    QTest::newRow("stored off") << QStringLiteral("0") << false;
    // Only "1" turns hidden files on; "0", anything else, and no stored value all leave them off.
    QTest::newRow("stored garbage") << QStringLiteral("yes") << false;
}

void TestSearch::hiddenFilesAsStored()
{
    QFETCH(QString, stored);
    QFETCH(bool, included);
    TestTree tree;
    makeTreeWithHiddenFiles(tree);
    MemoryStore store;
    // The key is inserted only for rows that store something, so the "nothing stored" row leaves
    // it absent.
    if (!stored.isNull())
        store.values.insert(QStringLiteral("options/hidden"), stored);
    Form1 form(&store);
    QCOMPARE(form.mnuLVPopupHiddenFiles->isChecked(), included);
    search(form, tree.path());
    QCOMPARE(sortedRowNames(form), included ? allFiles : visibleFiles);
    QCOMPARE(form.Panel5->text().contains(hiddenFilesSummary), included);
}

// A change of the item is stored at once and counts from the next search
// on.
void TestSearch::hiddenFilesItemIsRememberedAndReadAtSearchStart()
{
    TestTree tree;
    makeTreeWithHiddenFiles(tree);
    MemoryStore store;
    Form1 form(&store);
    QAction *item = form.mnuLVPopupHiddenFiles;
    QVERIFY(item->isCheckable());

    item->trigger();
    QCOMPARE(store.values.value(QStringLiteral("options/hidden")), QStringLiteral("1"));
    // Sub-folders are on by default, so the summary follows " and sub-folders".
    QVERIFY(form.Panel5->text().endsWith(QStringLiteral(" and sub-folders") + hiddenFilesSummary));
    {
        // Turning the item off in the middle of the walk must not change the running search, which
        // read the option when it started.
        const OnEnteringFolder turnedOff = onEnteringFolder(form, QStringLiteral("/vis"), [item] { item->trigger(); });
        search(form, tree.path());
        QVERIFY(turnedOff.done());
    }
    // The search still lists the hidden files, though the item was turned off during it.
    QCOMPARE(sortedRowNames(form), allFiles);
    // The change was stored as soon as the item was triggered, before the search ended.
    QCOMPARE(store.values.value(QStringLiteral("options/hidden")), QStringLiteral("0"));
    QVERIFY(!form.Panel5->text().contains(hiddenFilesSummary));
    search(form, tree.path());
    // This next search reads the item as off, so only the visible files are listed.
    QCOMPARE(sortedRowNames(form), visibleFiles);

    item->trigger();
    // A second window on the same store reads the option back as it was last stored.
    Form1 restarted(&store);
    QVERIFY(restarted.mnuLVPopupHiddenFiles->isChecked());
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
