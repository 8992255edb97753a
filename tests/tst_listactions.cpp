// The result list as a working surface: rows dragged out as files, their
// paths copied, shown in their folders, and the list saved to a file.
#include "DialogAnswers.h"
#include "FakeFileManager.h"
#include "RecordingDesktop.h"
#include "ResultWindow.h"
#include "ScratchFiles.h"
#include "TestTree.h"
#include "system/files/FileNameCodec.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <optional>

namespace {

// Two selected rows, one named in bytes that are not UTF-8, and one not
// selected.
const QByteArray otherName("caf\xe9.txt");
// A path with a space, which file URIs carry as %20.
const QString plainPath = QStringLiteral("/d/a b.txt");
// The second path is built from bytes through FileNameCodec, so its name keeps bytes that are not
// UTF-8.
const QString otherPath = FileNameCodec::decode(QByteArray("/e/") + otherName);

void addSelectedPair(Window &window)
{
    window.addRows({plainPath, otherPath, QStringLiteral("/f/unselected")});
    // select counts rows from one: rows 1 and 2 are the two paths above, as the dragged and copied
    // results show, and "/f/unselected" stays out.
    window.select({1, 2});
}

} // namespace

class TestListActions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void optionsMenuKeepsItsItemsBeforeTheNewOnes();
    void dragCarriesSelectedRowsAsFilesToCopy();
    void clicksStillSelectWhereRowsDrag();
    void copyPutsSelectedPathsOnClipboard_data();
    void copyPutsSelectedPathsOnClipboard();
    void copyWithNothingSelectedKeepsClipboard();
    void openFolderAsksFileManagerOnceForAll();
    void openFolderFallsBackToFolderApplication_data();
    void openFolderFallsBackToFolderApplication();
    void savedCsvHoldsTheRowsInDisplayOrder();
    void savedTextHoldsExactPaths();
    void failedSaveTellsAndLeavesNoFile_data();
    void failedSaveTellsAndLeavesNoFile();

private:
    // Records desktop launches; installed once for all tests, and cleared by each test that reads
    // it.
    RecordingDesktop desktop_;
};

void TestListActions::initTestCase()
{
    desktop_.install();
}

void TestListActions::optionsMenuKeepsItsItemsBeforeTheNewOnes()
{
    Window window;
    Form1 &form = window.form;
    const QList<QAction *> items = form.mnuLVPopup->actions();
    // Four items of the menu's own, the last a separator, then the four added ones.
    QCOMPARE(items.size(), 8);
    QCOMPARE(items[0], form.mnuLVPopupProperties);
    QCOMPARE(items[0]->text(), QStringLiteral("&Properties"));
    QCOMPARE(items[1]->menu(), form.mnuLVPopupView);
    QCOMPARE(items[1]->text(), QStringLiteral("&View/Run"));
    QCOMPARE(form.mnuLVPopupView->actions(),
             QList<QAction *>({form.mnuLVPopupViewAss, form.mnuLVPopupViewNot, form.mnuLVPopupViewInt}));
    QCOMPARE(form.mnuLVPopupViewAss->text(), QStringLiteral("Run with &associated software"));
    QCOMPARE(form.mnuLVPopupViewNot->text(), QStringLiteral("Run with Notepad"));
    QCOMPARE(form.mnuLVPopupViewInt->text(), QStringLiteral("View by &Internal viewer"));
    QCOMPARE(items[2]->menu(), form.mnuFileOperation);
    QCOMPARE(items[2]->text(), QStringLiteral("&Operation"));
    // The operation menu holds mnuFileOp entries 1 to 4.
    QCOMPARE(form.mnuFileOperation->actions(),
             QList<QAction *>({form.mnuFileOp[1], form.mnuFileOp[2], form.mnuFileOp[3], form.mnuFileOp[4]}));
    QCOMPARE(form.mnuFileOp[2]->text(), QStringLiteral("&Copy"));
    QCOMPARE(form.mnuFileOp[4]->text(), QStringLiteral("Rename"));
    // Rename stays in the menu but hidden.
    QVERIFY(!form.mnuFileOp[4]->isVisible());

    QVERIFY(items[3]->isSeparator());
    // Each added item is checked by object name and text, in this order after the separator.
    const QList<std::pair<QString, QString>> added{{"mnuLVPopupCopyPath", "&Copy path"},
                                                   {"mnuLVPopupOpenFolder", "Open containing &folder"},
                                                   {"mnuLVPopupSaveAs", "Save results &as\u2026"},
                                                   {"mnuLVPopupHiddenFiles", "Include &hidden files"}};
    for (qsizetype i = 0; i < added.size(); ++i) {
        QCOMPARE(items[4 + i]->objectName(), added[i].first);
        QCOMPARE(items[4 + i]->text(), added[i].second);
        // Like every item of the menu, available with no rows and none selected.
        QVERIFY(items[4 + i]->isEnabled());
    }
}

void TestListActions::dragCarriesSelectedRowsAsFilesToCopy()
{
    Window window;
    addSelectedPair(window);
    ListView *list = window.form.ListView1;
    QVERIFY(list->dragEnabled());
    QCOMPARE(list->defaultDropAction(), Qt::CopyAction);
    QVERIFY(list->model()->supportedDragActions().testFlag(Qt::CopyAction));
    // Only copying is offered, never moving.
    QVERIFY(!list->model()->supportedDragActions().testFlag(Qt::MoveAction));
    // Row 0's column 3 is checked, so cells other than the first can start a drag too.
    QVERIFY(list->model()->flags(list->model()->index(0, 3)).testFlag(Qt::ItemIsDragEnabled));

    // What the view drags: every selected cell, several a row.
    std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    const QList<QByteArray> uris = data->data(QStringLiteral("text/uri-list")).split('\n');
    // Several cells a row still give one URI a row, two in all. Each line ends in \r\n, so
    // splitting on '\n' leaves '\r' on each piece and an empty last one.
    QCOMPARE(uris, QList<QByteArray>({"file:///d/a%20b.txt\r", "file:///e/caf%E9.txt\r", ""}));
    QCOMPARE(QByteArray::fromPercentEncoding(uris[0].sliced(7).chopped(1)), plainPath.toUtf8());
    QCOMPARE(QByteArray::fromPercentEncoding(uris[1].sliced(7).chopped(1)), QByteArray("/e/") + otherName);
    QCOMPARE(data->urls().size(), 2);
    // The text form joins the paths with a newline, the second in its displayText form.
    QCOMPARE(data->text(), plainPath + u'\n' + FileNameCodec::displayText(otherPath));
}

// Rows that can be dragged defer a click on a selected row to the release;
// clicks, shift-clicks and double clicks still do what they did.
void TestListActions::clicksStillSelectWhereRowsDrag()
{
    Window window;
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    window.addRows({"/d/1", "/d/2", "/d/3"});
    ListView *list = window.form.ListView1;
    const auto centre = [list](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };
    // Clicking row 0 and shift-clicking row 2 selects all three; a plain click on selected row 1
    // must then narrow the selection to row 1 on release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(2));
    QCOMPARE(list->selectionModel()->selectedRows().size(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(1));
    QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList({list->model()->index(1, 0)}));
    QSignalSpy doubleClicks(list, &ListView::DblClick);
    // The double click on a row still emits DblClick, once.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre(1));
    QCOMPARE(doubleClicks.size(), 1);
}

void TestListActions::copyPutsSelectedPathsOnClipboard_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("copy key in the list") << true;
    QTest::newRow("menu item") << false;
}

void TestListActions::copyPutsSelectedPathsOnClipboard()
{
    QFETCH(bool, byKey);
    // Cleared so that what is read afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    Window window;
    window.form.show();
    addSelectedPair(window);
    ListView *list = window.form.ListView1;
    // The view's own copy key would copy the current cell alone.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    if (byKey)
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    else
        window.form.mnuLVPopupCopyPath->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), plainPath + u'\n' + FileNameCodec::displayText(otherPath));
    // The URI list ends each URI with \r\n, the last one included.
    QCOMPARE(data->data(QStringLiteral("text/uri-list")),
             QByteArray("file:///d/a%20b.txt\r\nfile:///e/caf%E9.txt\r\n"));
}

void TestListActions::copyWithNothingSelectedKeepsClipboard()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Window window;
    // Rows are added but none is selected.
    window.addRows({plainPath});
    window.form.mnuLVPopupCopyPath->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestListActions::openFolderAsksFileManagerOnceForAll()
{
    // The file manager is reached over the session bus, so the test needs one.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus; run under dbus-run-session");
    desktop_.clear();
    FakeFileManager fileManager;
    Window window;
    addSelectedPair(window);
    window.form.mnuLVPopupOpenFolder->trigger();
    QTRY_COMPARE(fileManager.itemsShown.size(), 1);
    // Both items go in one call as file URIs, the name that is not UTF-8 percent-encoded.
    QCOMPARE(fileManager.itemsShown[0], QStringList({"file:///d/a%20b.txt", "file:///e/caf%E9.txt"}));
    // The pause leaves time for a second call, which must not come, nor any fallback launch.
    QTest::qWait(100);
    QCOMPARE(fileManager.itemsShown.size(), 1);
    QVERIFY(desktop_.launches().isEmpty());
}

void TestListActions::openFolderFallsBackToFolderApplication_data()
{
    QTest::addColumn<bool>("fileManagerRefuses");
    QTest::addColumn<bool>("desktopAnswers");
    QTest::newRow("no file manager") << false << true;
    QTest::newRow("file manager refuses") << true << true;
    QTest::newRow("nothing opens folders") << false << false;
}

// Each folder opens once, however many of its files are selected; the
// folders nothing opens are named in one message.
void TestListActions::openFolderFallsBackToFolderApplication()
{
    QFETCH(bool, fileManagerRefuses);
    QFETCH(bool, desktopAnswers);
    desktop_.clear();
    std::optional<FakeFileManager> fileManager;
    // emplace(true) makes the fake file manager refuse; without it no file manager is there.
    if (fileManagerRefuses)
        fileManager.emplace(true);
    std::optional<RecordingDesktop::Outage> outage;
    // The outage lasts as long as the optional holds it, to the end of the test.
    if (!desktopAnswers)
        outage.emplace(desktop_);
    TestTree tree;
    tree.file("a/1.txt");
    tree.file("a/2.txt");
    tree.file("b/" + otherName);
    Window window;
    window.addRows(
        {tree.path("a/1.txt"), tree.path("a/2.txt"), FileNameCodec::decode(tree.nativePath("b/" + otherName))});
    // Rows 1 and 2 share folder a, row 3 is in b.
    window.select({1, 2, 3});
    QString told;
    // The message box's answer is set up before the trigger that shows it.
    if (!desktopAnswers)
        answerMessageBox(&told);
    window.form.mnuLVPopupOpenFolder->trigger();
    if (desktopAnswers) {
        QTRY_COMPARE(desktop_.launches().size(), 2);
        // Three files in two folders must give exactly two launches, so after the pause no third
        // may have come.
        QTest::qWait(200);
        QStringList launches = desktop_.launches();
        // Launch order is not fixed, so the list is sorted before comparing.
        launches.sort();
        QCOMPARE(launches, QStringList({"folder " + tree.path("a"), "folder " + tree.path("b")}));
    } else {
        QTRY_COMPARE(told, "No application is set up to open " + tree.path("a") + ", " + tree.path("b") + ".");
        QVERIFY(desktop_.launches().isEmpty());
    }
    // The refusing file manager was asked once, with all three items, before folders were opened
    // one by one.
    if (fileManager)
        QCOMPARE(fileManager->itemsShown.size(), 1);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    ::unlink(tree.nativePath("b/" + otherName).constData());
}

// The rows are written as the list shows them, in the form the file type
// picks (the forms themselves: tst_resultrows).
void TestListActions::savedCsvHoldsTheRowsInDisplayOrder()
{
    const qint64 modified = 1700000000000;
    // The name holds a comma, quotes and a newline, which the CSV form must quote.
    const ResultRow awkward{
        QStringLiteral("a,b \"c\"\nd.txt"), QStringLiteral("/d/"), 5, modified, ResultRow::Finding::Position, 42};
    // Its size, 5 << 30, is 5,368,709,120, against 5 and 1 for the other rows.
    const ResultRow notUtf8{FileNameCodec::decode("caf\xe9\\x.txt"),
                            QStringLiteral("/e/"),
                            5LL << 30,
                            modified,
                            ResultRow::Finding::NotTested,
                            0};
    const ResultRow smallest{
        QStringLiteral("z.txt"), QStringLiteral("/"), 1, 0, ResultRow::Finding::CriteriaMatched, 0};
    Window window;
    window.form.show();
    ListItemCollection &items = window.form.ListView1->ListItems();
    for (const ResultRow &row : {awkward, notUtf8, smallest})
        items.Add(row);
    // Sort key 2 with order 1 sorts by size, largest first; the CSV must follow that shown order,
    // notUtf8, awkward, smallest, rather than the order of adding.
    window.form.ListView1->setSortKey(2);
    window.form.ListView1->setSortOrder(1);

    QTemporaryDir folder;
    QString title;
    // The filter picks the CSV form; the dialog's title is recorded for checking.
    answerFileDialog(folder.filePath("results.csv"), &title, QStringLiteral("CSV files (*.csv)"));
    window.form.mnuLVPopupSaveAs->trigger();
    QCOMPARE(title, QStringLiteral("Save results as"));
    // By size, largest first.
    QCOMPARE(readFile(QFile::encodeName(folder.filePath("results.csv"))),
             ResultExport::csv({notUtf8, awkward, smallest}));
}

// The text form is picked by its file type, which also gives the name its
// suffix; names are written as their bytes.
void TestListActions::savedTextHoldsExactPaths()
{
    Window window;
    window.form.show();
    addSelectedPair(window);
    QTemporaryDir folder;
    QString title;
    // The name has no suffix: the text filter picks the form and adds ".txt".
    answerFileDialog(folder.filePath("paths"), &title, QStringLiteral("Text files, one path a line (*.txt)"));
    window.form.mnuLVPopupSaveAs->trigger();
    QCOMPARE(readFile(QFile::encodeName(folder.filePath("paths.txt"))),
             QByteArray("/d/a b.txt\n/e/") + otherName + QByteArray("\n/f/unselected\n"));
    // Only the target is left in the folder, no other file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"paths.txt"}));
}

void TestListActions::failedSaveTellsAndLeavesNoFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder missing") << QStringLiteral("missing/results.csv");
    // "taken" is an existing folder, so no file can be written under that name.
    QTest::newRow("a folder in the way") << QStringLiteral("taken");
}

void TestListActions::failedSaveTellsAndLeavesNoFile()
{
    QFETCH(QString, target);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken")));
    Window window;
    window.form.show();
    window.addRows({plainPath});
    QString message;
    answerMessageBox(&message);
    // Saved directly, without the dialog, to a target that cannot be written.
    window.form.saveResults(folder.filePath(target), ResultExport::Format::Csv);
    QVERIFY2(message.contains(folder.filePath(target)), qPrintable(message));
    // Hidden entries are listed too, so any leftover file would show; only "taken" may remain, and
    // it must stay empty.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"taken"}));
    QVERIFY(QDir(folder.filePath("taken")).isEmpty());
}

QTEST_MAIN(TestListActions)
#include "tst_listactions.moc"
