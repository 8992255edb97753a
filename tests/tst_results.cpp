// The result actions: the Options menu, the selected-rows pass, opening
// files with the desktop's applications, properties and the requests to
// the file-operation service.
#include "DialogAnswers.h"
#include "FakeFileManager.h"
#include "HeaderClick.h"
#include "RecordingDesktop.h"
#include "ResultWindow.h"
#include "SearchWindow.h"
#include "TestTree.h"
#include "widgets/PropertiesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

// Each slot drives the result window from outside, through its menu actions, clicks and keys. The
// file-operation requests are read back from window.service.
class TestResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void optionsMenuAsDesigned();
    void getLVFJoinsFolderAndName();
    void passVisitsSelectedRowsInDisplayOrder();
    void fileOpOnEmptyListDoesNothing();
    void deleteMakesOneRequestWithoutBrowser();
    void moveAndCopyAskForDestination_data();
    void moveAndCopyAskForDestination();
    void browserCancelledMakesNoRequest();
    void copyWithNothingSelectedStillAsks();
    void openersReceiveThePathAsOneArgument_data();
    void openersReceiveThePathAsOneArgument();
    void nothingSelectedOpensNothing();
    void propertiesWithoutFileManagerShowOwnDialogs();
    void propertiesGoToTheFileManager();
    void columnClicksSortThenReverse();
    void rightButtonShowsOptionsMenuWithPropertiesAsDefault();
    void otherButtonsShowNoMenu();
    void menuKeysShowOptionsMenuAtTheCurrentRow_data();
    void menuKeysShowOptionsMenuAtTheCurrentRow();
    void otherKeysShowNoMenu();
    void deleteKeyDeletesOnReleaseOncePerPress();

private:
    // One recording desktop serves every test; tests that read its log call clear first.
    RecordingDesktop desktop_;
};

// The desktop of these tests: a stand-in application that records the
// arguments it gets.
void TestResults::initTestCase()
{
    // Installed once before any test, so every opener launched by a menu action reaches the
    // recording application.
    desktop_.install();
}

void TestResults::optionsMenuAsDesigned()
{
    Window window;
    const QList<QAction *> menus = window.form.menuBar()->actions();
    QVERIFY(menus.size() >= 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("File"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&Options"));
    // Object names the menu items must carry; the file operations are numbered 1 to 4 in their
    // names.
    const QStringList names{"mnuLVPopupProperties", "mnuLVPopupView",   "mnuLVPopupViewAss", "mnuLVPopupViewNot",
                            "mnuLVPopupViewInt",    "mnuFileOperation", "mnuFileOp(1)",      "mnuFileOp(2)",
                            "mnuFileOp(3)",         "mnuFileOp(4)"};
    for (const QString &name : names)
        QVERIFY2(window.form.findChild<QObject *>(name), qPrintable(name));
    // mnuFileOp is indexed from 1: 1 is Move and 3 is Delete. Item 4 exists but is hidden.
    QCOMPARE(window.form.mnuFileOp[1]->text(), QStringLiteral("&Move"));
    QCOMPARE(window.form.mnuFileOp[3]->text(), QStringLiteral("&Delete"));
    QVERIFY(window.form.mnuFileOp[3]->isVisible());
    QVERIFY(!window.form.mnuFileOp[4]->isVisible());
    QCOMPARE(window.form.mnuLVPopupViewNot->text(), QStringLiteral("Run with Notepad"));
}

void TestResults::getLVFJoinsFolderAndName()
{
    Window window;
    // Each path is split into folder and name. The rows show in name order, so "a.txt" is row 1
    // although "/x.bat" was added first.
    window.addRows({"/x.bat", "/d/a.txt"});
    QCOMPARE(window.form.getLVF(1), QStringLiteral("/d/a.txt"));
    QCOMPARE(window.form.getLVF(2), QStringLiteral("/x.bat"));
}

void TestResults::passVisitsSelectedRowsInDisplayOrder()
{
    Window window;
    window.addRows({"/f/1", "/f/2", "/f/3", "/f/4", "/f/5", "/f/6"});
    // Rows are 1-based and selected in the order 5, 2, yet the request lists them in display
    // order, 2 then 5.
    window.select({5, 2});
    window.form.mnuFileOp_Click(3);
    QCOMPARE(window.service.requests.size(), 1);
    QCOMPARE(window.service.requests[0].sources, QList<QByteArray>({"/f/2", "/f/5"}));
}

void TestResults::fileOpOnEmptyListDoesNothing()
{
    Window window;
    // With no rows, no operation makes a request; none of these answers a file dialog.
    for (int index = 1; index <= 3; ++index)
        window.form.mnuFileOp_Click(index);
    QVERIFY(window.service.requests.isEmpty());
}

void TestResults::deleteMakesOneRequestWithoutBrowser()
{
    Window window;
    window.addRows({"/d/a b.txt", "/d/c.txt", "/e/x"});
    window.select({1, 3});
    window.form.mnuFileOp[3]->trigger();
    QCOMPARE(window.service.requests.size(), 1);
    const FileOperationRequest &request = window.service.requests[0];
    QCOMPARE(request.operation, FileOperationRequest::Operation::Delete);
    QCOMPARE(request.sources, QList<QByteArray>({"/d/a b.txt", "/e/x"}));
    QVERIFY(request.destinationFolder.isEmpty());
    // Delete asks for undo and sends no destination folder.
    QCOMPARE(request.flags, FileOperationRequest::allowUndo);
    // getLVI still reports row 3, the last selected row, after the pass.
    QCOMPARE(window.form.getLVI(), 3);
}

void TestResults::moveAndCopyAskForDestination_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("operation");
    QTest::newRow("move") << 1 << int(FileOperationRequest::Operation::Move);
    QTest::newRow("copy") << 2 << int(FileOperationRequest::Operation::Copy);
}

void TestResults::moveAndCopyAskForDestination()
{
    QFETCH(int, index);
    QFETCH(int, operation);
    // A real temporary folder gives the answered file dialog a path that exists.
    QTemporaryDir destination;
    Window window;
    window.form.show();
    window.addRows({"/d/\u00e9t\u00e9.txt"});
    window.select({1});
    QString title;
    // The answer and the title capture are set up before the trigger, because the dialog appears
    // during it.
    answerFileDialog(destination.path(), &title);
    window.form.mnuFileOp[index]->trigger();
    QCOMPARE(title, QStringLiteral("Select the log file directory"));
    QCOMPARE(window.service.requests.size(), 1);
    const FileOperationRequest &request = window.service.requests[0];
    QCOMPARE(int(request.operation), operation);
    // Sources are sent as the UTF-8 bytes of the full path.
    QCOMPARE(request.sources, QList<QByteArray>({QString::fromUtf16(u"/d/\u00e9t\u00e9.txt").toUtf8()}));
    QCOMPARE(request.destinationFolder, QFile::encodeName(destination.path()));
    // The row's folder column still reads "/d/" after the request is made.
    QCOMPARE(window.form.ListView1->ListItems().Item(1).SubItems(1), QStringLiteral("/d/"));
}

void TestResults::browserCancelledMakesNoRequest()
{
    Window window;
    window.form.show();
    window.addRows({"/d/a"});
    window.select({1});
    QString title;
    // An empty answer stands for a cancelled dialog, so no request may follow.
    answerFileDialog(QString(), &title);
    window.form.mnuFileOp_Click(2);
    QCOMPARE(title, QStringLiteral("Select the log file directory"));
    QVERIFY(window.service.requests.isEmpty());
}

void TestResults::copyWithNothingSelectedStillAsks()
{
    QTemporaryDir destination;
    Window window;
    window.form.show();
    window.addRows({"/d/a", "/d/b"});
    QString title;
    answerFileDialog(destination.path(), &title);
    window.form.mnuFileOp_Click(2);
    QCOMPARE(window.service.requests.size(), 1);
    // Unlike an empty list, rows that exist but are not selected still lead to the dialog and a
    // request with no sources.
    QVERIFY(window.service.requests[0].sources.isEmpty());
}

void TestResults::openersReceiveThePathAsOneArgument_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QByteArray>("name");
    // Blanks, quotes, semicolons and command substitutions must all reach the opener inside one
    // argument, not be split or run.
    QTest::newRow("associated, blanks") << false << QByteArray("my picture.png");
    QTest::newRow("associated, shell characters") << false << QByteArray("a;b $(touch x) 'q\".png");
    QTest::newRow("editor, blanks") << true << QByteArray("read me.txt");
    QTest::newRow("editor, shell characters") << true << QByteArray("x; rm -rf y $(id) `id` \"'.txt");
    QTest::newRow("editor, not UTF-8") << true << QByteArray("caf\xe9.txt");
}

void TestResults::openersReceiveThePathAsOneArgument()
{
    QFETCH(bool, editor);
    QFETCH(QByteArray, name);
    desktop_.clear();
    TestTree tree;
    // The PNG signature makes the file open with the associated viewer; plain text goes to the
    // editor.
    tree.file(name, editor ? QByteArray("text") : QByteArray("\x89PNG\r\n\x1a\n", 8));
    tree.file("other.txt", "text");
    Window window;
    search(window.form, tree.path());
    // Search results may list other.txt first, so the row holding the test file is found by its
    // name.
    const int row = window.form.ListView1->ListItems().Item(1).Text() == QLatin1String("other.txt") ? 2 : 1;
    window.select({row});
    (editor ? window.form.mnuLVPopupViewNot : window.form.mnuLVPopupViewAss)->trigger();
    // The recording application logs its role, a blank and the single argument, so the whole line
    // shows that the path came as one piece.
    const QByteArray expected = QByteArray(editor ? "editor " : "viewer ") + tree.nativePath(name);
    // Launching is asynchronous, so QTRY_COMPARE polls until exactly one launch is recorded.
    QTRY_COMPARE(desktop_.launches().size(), 1);
    QFile file(desktop_.log());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected + '\n');
    ::unlink(tree.nativePath(name).constData());
}

void TestResults::nothingSelectedOpensNothing()
{
    desktop_.clear();
    Window window;
    window.addRows({"/tmp/none.txt"});
    window.form.mnuLVPopupViewNot->trigger();
    window.form.mnuLVPopupViewAss->trigger();
    window.form.mnuLVPopupProperties->trigger();
    // The wait gives any stray launch or dialog time to appear before the log and the dialogs are
    // checked.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(desktop_.log()));
    QVERIFY(window.form.findChildren<PropertiesDialog *>().isEmpty());
}

void TestResults::propertiesWithoutFileManagerShowOwnDialogs()
{
    TestTree tree;
    tree.file("one.txt", "12345");
    tree.file("two.txt");
    Window window;
    search(window.form, tree.path());
    window.select({1, 2});
    window.form.mnuLVPopupProperties->trigger();
    // One dialog opens per selected file, each a child of the form.
    QTRY_COMPARE(window.form.findChildren<PropertiesDialog *>().size(), 2);
    for (PropertiesDialog *dialog : window.form.findChildren<PropertiesDialog *>()) {
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &window.form);
        const QStringList texts = [dialog] {
            QStringList all;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                all << label->text();
            return all;
        }();
        QVERIFY(texts.contains(QStringLiteral("one.txt")) || texts.contains(QStringLiteral("two.txt")));
        QVERIFY(texts.contains(tree.path()));
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("permission0"))->isChecked());
    }
}

void TestResults::propertiesGoToTheFileManager()
{
    // The fake file manager listens on the session bus, so without one the test is skipped.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus; run under dbus-run-session");
    FakeFileManager fileManager;
    Window window;
    window.addRows({"/d/with blank.txt"});
    window.select({1});
    window.form.mnuLVPopupProperties->trigger();
    // The file manager receives a file URL with the blank encoded as %20, and no own dialog
    // appears.
    QTRY_COMPARE(fileManager.shown, QStringList({"file:///d/with%20blank.txt"}));
    QTest::qWait(100);
    QVERIFY(window.form.findChildren<PropertiesDialog *>().isEmpty());
}

void TestResults::columnClicksSortThenReverse()
{
    Window window;
    window.form.show();
    // Names b, a9, a10 with sizes 10 KiB, 9 KiB and 2 MiB, so name order and size order differ.
    for (const auto &[name, size] : {std::pair{"b", 10 * 1024}, {"a9", 9 * 1024}, {"a10", 2048 * 1024}})
        window.form.ListView1->ListItems().Add(
            ResultRow{QString::fromLatin1(name), QStringLiteral("/d/"), size, 0, ResultRow::Finding::NotTested, 0});
    ListView *list = window.form.ListView1;
    // Before any click the rows follow natural name order, 9 before 10.
    QCOMPARE(rowNames(window.form), QStringList({"a9", "a10", "b"}));

    // Clicking the column that is already sorted flips it: SortOrder 1 is descending.
    clickHeader(list->header(), 0);
    QCOMPARE(list->SortKey(), 0);
    QCOMPARE(list->SortOrder(), 1);
    QCOMPARE(rowNames(window.form), QStringList({"b", "a10", "a9"}));
    clickHeader(list->header(), 0);
    QCOMPARE(list->SortOrder(), 0);
    QCOMPARE(rowNames(window.form), QStringList({"a9", "a10", "b"}));

    clickHeader(list->header(), 0);
    // A newly clicked column always starts ascending. Sizes then give a9 (9 KiB), b (10 KiB), a10
    // (2 MiB).
    clickHeader(list->header(), 2);
    QCOMPARE(list->SortKey(), 2);
    QCOMPARE(list->SortOrder(), 0);
    QCOMPARE(rowNames(window.form), QStringList({"a9", "b", "a10"}));
    clickHeader(list->header(), 2);
    QCOMPARE(list->SortOrder(), 1);
    QCOMPARE(rowNames(window.form), QStringList({"a10", "b", "a9"}));
    // The header's sort indicator must follow the list's own key and order.
    QCOMPARE(list->header()->sortIndicatorSection(), 2);
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// Also on an empty list: the menu does not depend on rows or a selection.
void TestResults::rightButtonShowsOptionsMenuWithPropertiesAsDefault()
{
    Window window;
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    // PopupSeen records the menu shown, its default action and its position; answerPopupMenu
    // answers the popup so the click returns.
    PopupSeen seen;
    answerPopupMenu(&seen);
    QTest::mouseClick(window.form.ListView1->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(seen.menu, window.form.mnuLVPopup);
    QCOMPARE(seen.defaultAction, window.form.mnuLVPopupProperties);
    // Properties is the default only while the popup is shown; afterwards the menu has no default.
    QCOMPARE(window.form.mnuLVPopup->defaultAction(), nullptr);
}

void TestResults::otherButtonsShowNoMenu()
{
    Window window;
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    PopupWatch popups;
    QTest::mouseClick(window.form.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(window.form.ListView1->viewport(), Qt::MiddleButton, {}, QPoint(20, 20));
    QVERIFY(!popups.seen());
}

void TestResults::menuKeysShowOptionsMenuAtTheCurrentRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentRow"); // 0-based; -1 for none
    QTest::newRow("Shift+F10 on the third row")
        << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 5 << 2;
    QTest::newRow("menu key on the first row") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << 5 << 0;
    // Row 59 of 60 lies below the visible part, so the menu key must first scroll it into view.
    QTest::newRow("menu key on a row scrolled into view") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << 60 << 59;
    QTest::newRow("Shift+F10 on an empty list")
        << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << -1;
}

// The popup stands below the current row, which is brought into view, or
// at the list's corner when there is none; its default is the right
// button's.
void TestResults::menuKeysShowOptionsMenuAtTheCurrentRow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, rows);
    QFETCH(int, currentRow);
    Window window;
    // Names are zero-padded to 3 digits, so name order matches the order the rows were added.
    for (int row = 0; row < rows; ++row)
        window.addRow(QStringLiteral("/d/f%1").arg(row, 3, 10, QLatin1Char('0')));
    window.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    ListView *list = window.form.ListView1;
    list->setFocus();
    if (currentRow >= 0)
        list->setCurrentIndex(list->model()->index(currentRow, 0));
    PopupSeen seen;
    answerPopupMenu(&seen);
    QTest::keyClick(list, Qt::Key(key), modifiers);
    QCOMPARE(seen.menu, window.form.mnuLVPopup);
    QCOMPARE(seen.defaultAction, window.form.mnuLVPopupProperties);
    QCOMPARE(window.form.mnuLVPopup->defaultAction(), nullptr);
    // Without a current row the menu opens at the viewport's top-left corner; with one, at the
    // left edge under the row's bottom.
    QPoint expected = list->viewport()->mapToGlobal(QPoint(0, 0));
    if (currentRow >= 0) {
        const QRect row = list->visualRect(list->model()->index(currentRow, 0));
        QVERIFY(list->viewport()->rect().contains(row));
        expected = list->viewport()->mapToGlobal(QPoint(0, row.bottom()));
    }
    QCOMPARE(seen.position, expected);
}

void TestResults::otherKeysShowNoMenu()
{
    Window window;
    window.addRows({"/d/a", "/d/b"});
    window.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    ListView *list = window.form.ListView1;
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    PopupWatch popups;
    // F10 alone, Ctrl+F10 and Ctrl+Shift+F10 must not open the menu; only Shift+F10 and the menu
    // key do.
    QTest::keyClick(list, Qt::Key_F10);
    QTest::keyClick(list, Qt::Key_F10, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(!popups.seen());
}

void TestResults::deleteKeyDeletesOnReleaseOncePerPress()
{
    Window window;
    window.form.show();
    window.addRows({"/d/a", "/d/b", "/d/c"});
    window.select({1, 3});
    ListView *list = window.form.ListView1;
    // Pressing Delete alone makes no request; the request waits for the release.
    QTest::keyPress(list, Qt::Key_Delete);
    QVERIFY(window.service.requests.isEmpty());
    // A key held down repeats press and release; only the real release counts.
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(list, &repeatedRelease);
    QVERIFY(window.service.requests.isEmpty());
    // The real release makes exactly one Delete request for rows 1 and 3.
    QTest::keyRelease(list, Qt::Key_Delete);
    QCOMPARE(window.service.requests.size(), 1);
    QCOMPARE(window.service.requests[0].operation, FileOperationRequest::Operation::Delete);
    QCOMPARE(window.service.requests[0].sources, QList<QByteArray>({"/d/a", "/d/c"}));
    // Another key after the release must not repeat the Delete.
    QTest::keyClick(list, Qt::Key_A);
    QCOMPARE(window.service.requests.size(), 1);
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
