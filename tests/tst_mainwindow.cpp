// The main window around the search: its start-up, the remembered
// settings, the close, the criteria pages and the drive list.
#include "MemoryStore.h"
#include "SearchWindow.h"
#include "about/frmAbout.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Search1.h"
#include "system/files/FileNameCodec.h"
#include "system/program/ProgramFacts.h"
#include "system/program/SettingsStore.h"
#include "system/walk/FileList.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"
#include "widgets/Twips.h"
#include "widgets/UpDown.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using AccessKeys = QMap<QString, QString>;

// Converts the form's frame geometry, which includes the window frame, into twips with separate
// horizontal and vertical factors, so that it can be compared with the stored placement values.
// These are twips, and the tests allow 15 twips, one pixel at 96 dots per inch.
QRect outerTwips(Form1 &form)
{
    const QRect outer = form.frameGeometry();
    return QRect(Twips::fromPixelsX(&form, outer.x()), Twips::fromPixelsY(&form, outer.y()),
                 Twips::fromPixelsX(&form, outer.width()), Twips::fromPixelsY(&form, outer.height()));
}

// Uses isVisibleTo(&form) rather than isVisible(), so the page that would show can be read before
// the form is shown. It returns the indices of the four TabPic pages that are visible, in order.
QList<int> visiblePages(Form1 &form)
{
    QList<int> pages;
    for (int i = 0; i < 4; ++i) {
        if (form.TabPic[i]->isVisibleTo(&form))
            pages << i;
    }
    return pages;
}

// Returns the combo box's item texts in index order, including ones that are not current.
QStringList entries(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Answers the next modal dialog the way `answer` says, once it is up.
void whenDialogOpens(std::function<void(QFileDialog *)> answer)
{
    // The zero-delay timer runs inside the modal loop that the caller's next click starts, because
    // that click does not return until the dialog closes. QTRY_VERIFY polls until the dialog
    // really is the active modal widget before answering it.
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        answer(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
    });
}

} // namespace

// Each slot whose name ends in _data feeds rows to the slot of the same name without it. Every
// test builds its own Form1 over a MemoryStore, so no state passes between tests.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsWithAnEmptyStore();
    void startsWithStoredValues();
    void emptyLookInIsKeptEmpty();
    void storedGarbageFallsBackPerValue_data();
    void storedGarbageFallsBackPerValue();
    void closeWritesSixValuesInOrder_data();
    void closeWritesSixValuesInOrder();
    void placementSurvivesARestart();
    void shownPlacementSurvivesRestarts();
    void layoutFollowsTheWindow();
    void shrinkingBelowZeroKeepsTheListHeight();
    void minimiseAndRestoreKeepTheLayout();
    void helpKeysFromACriteriaField_data();
    void helpKeysFromACriteriaField();
    void onlyTheFoundFilesPanelAnswersAClick_data();
    void onlyTheFoundFilesPanelAnswersAClick();
    void assistiveTechnologyReadsNamesAndPanels();
    void folderPanelShowsBadBytesAsReplacements();
    void iniStoreKeepsValuesAndSurvivesBadFolders();
    void pageSwitching();
    void sizeArrows_data();
    void sizeArrows();
    void namedBoxSelectsAllOnFocus();
    void namedBoxKeepsFilePatternInStep();
    void lookInSearchesWhatWasTyped();
    void accessKeysUniqueInEveryMenu_data();
    void accessKeysUniqueInEveryMenu();
    void browserCancelledChangesNothing();
    void browserConfirmedSetsLookIn();
    void takeItem_data();
    void takeItem();
    void driveFill_data();
    void driveFill();
};

// With nothing stored, the design placement applies: left 1620, top 1800 and width 6576 twips. The
// drive list holds the current folder and then "/", and sub-folders start checked.
void TestMainWindow::startsWithAnEmptyStore()
{
    MemoryStore store;
    Form1 form(&store);
    const QRect outer = outerTwips(form);
    QVERIFY(qAbs(outer.x() - 1620) <= 15);
    QVERIFY(qAbs(outer.y() - 1800) <= 15);
    QVERIFY(qAbs(outer.width() - 6576) <= 15);
    QCOMPARE(form.txtDrive->currentText(), QDir::currentPath());
    QCOMPARE(form.txtDrive->itemText(0), QDir::currentPath());
    QCOMPARE(form.txtDrive->itemText(1), QStringLiteral("/"));
    QCOMPARE(form.chkSubDir->checkState(), Qt::Checked);
    QCOMPARE(form.cboSUnit->currentText(), QStringLiteral("bytes"));
    QCOMPARE(visiblePages(form), QList<int>{0});
    // menuHeight is kept in twips, so it is compared with the menu bar's height hint converted by
    // the vertical factor.
    QCOMPARE(form.menuHeight, Twips::fromPixelsY(&form, form.menuBar()->sizeHint().height()));
    // Building the form only reads the store. Every write comes from closing.
    QVERIFY(store.writes.isEmpty());
}

// A stored folder that does not exist and contains a space is still taken as it stands, and "0"
// unchecks sub-folders.
void TestMainWindow::startsWithStoredValues()
{
    MemoryStore store;
    store.values = {{"window/top", "3000"},
                    {"window/left", "1500"},
                    {"window/height", "7200"},
                    {"window/width", "9000"},
                    {"misc/lookin", "/nowhere/at all"},
                    {"misc/subdir", "0"}};
    Form1 form(&store);
    const QRect outer = outerTwips(form);
    QVERIFY(qAbs(outer.y() - 3000) <= 15);
    QVERIFY(qAbs(outer.x() - 1500) <= 15);
    QVERIFY(qAbs(outer.height() - 7200) <= 15);
    QVERIFY(qAbs(outer.width() - 9000) <= 15);
    QCOMPARE(form.txtDrive->currentText(), QStringLiteral("/nowhere/at all"));
    QCOMPARE(form.chkSubDir->checkState(), Qt::Unchecked);
}

// An empty stored value is not the same as a missing one here. It stays empty instead of falling
// back to the current folder.
void TestMainWindow::emptyLookInIsKeptEmpty()
{
    MemoryStore store;
    store.values = {{"misc/lookin", ""}};
    Form1 form(&store);
    QCOMPARE(form.txtDrive->currentText(), QString());
}

// Each row spoils exactly one value. "1e400" overflows a double, "99999999999" is beyond an int,
// and zero, negative and empty sizes are refused. "yes" and "7" are not accepted sub-folder
// settings.
void TestMainWindow::storedGarbageFallsBackPerValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("top not a number") << "window/top"
                                      << "abc";
    QTest::newRow("left infinite") << "window/left"
                                   << "1e400";
    QTest::newRow("height negative") << "window/height"
                                     << "-500";
    QTest::newRow("height huge") << "window/height"
                                 << "99999999999";
    QTest::newRow("width zero") << "window/width"
                                << "0";
    QTest::newRow("width empty") << "window/width"
                                 << "";
    QTest::newRow("subdir not a number") << "misc/subdir"
                                         << "yes";
    QTest::newRow("subdir out of range") << "misc/subdir"
                                         << "7";
}

// A form over an empty store gives the design placement. The form under test then gets sensible
// values plus the one spoiled key, and only that key may fall back. For example, the "width zero"
// row expects a width near designOuter.width() while the top stays 2000.
void TestMainWindow::storedGarbageFallsBackPerValue()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    MemoryStore design;
    Form1 designed(&design);
    const QRect designOuter = outerTwips(designed);

    MemoryStore store;
    store.values = {{"window/top", "2000"},   {"window/left", "1000"}, {"window/height", "6000"},
                    {"window/width", "8000"}, {"misc/lookin", "/tmp"}, {"misc/subdir", "0"}};
    store.values.insert(key, value);
    Form1 form(&store);
    const QRect outer = outerTwips(form);
    // Picks the design value only when the named key is the spoiled one, and the stored number
    // otherwise.
    auto expect = [&](const char *name, int stored, int designValue) {
        return key == QLatin1String(name) ? designValue : stored;
    };
    QVERIFY(qAbs(outer.y() - expect("window/top", 2000, designOuter.y())) <= 15);
    QVERIFY(qAbs(outer.x() - expect("window/left", 1000, designOuter.x())) <= 15);
    QVERIFY(qAbs(outer.height() - expect("window/height", 6000, designOuter.height())) <= 15);
    QVERIFY(qAbs(outer.width() - expect("window/width", 8000, designOuter.width())) <= 15);
    QCOMPARE(form.txtDrive->currentText(), QStringLiteral("/tmp"));
    // Sub-folders are stored as "0", so the box is unchecked unless that entry is spoiled, in
    // which case it falls back to the design default, which is checked.
    QCOMPARE(form.chkSubDir->checkState(), key == QLatin1String("misc/subdir") ? Qt::Checked : Qt::Unchecked);
}

// The close box and the File menu's Close item must take the same path to the store.
void TestMainWindow::closeWritesSixValuesInOrder_data()
{
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("File, Close") << true;
}

// Six writes in a fixed order: top, left, height, width, folder, sub-folders. The placement is the
// outer frame in twips, and the folder is written as typed even though it does not exist.
void TestMainWindow::closeWritesSixValuesInOrder()
{
    QFETCH(bool, throughMenu);
    MemoryStore store;
    Form1 form(&store);
    form.show();
    form.txtDrive->setCurrentText(QStringLiteral("/typed/but missing"));
    form.chkSubDir->setChecked(false);
    if (throughMenu)
        form.mnuFileClose->trigger();
    else
        form.close();
    // The form is only hidden by close, so its geometry can still be measured afterwards to build
    // the expected writes.
    QVERIFY(!form.isVisible());
    const QRect outer = outerTwips(form);
    QCOMPARE(store.writes,
             QStringList({
                 QStringLiteral("window/top=%1").arg(outer.y()),
                 QStringLiteral("window/left=%1").arg(outer.x()),
                 QStringLiteral("window/height=%1").arg(outer.height()),
                 QStringLiteral("window/width=%1").arg(outer.width()),
                 QStringLiteral("misc/lookin=/typed/but missing"),
                 QStringLiteral("misc/subdir=0"),
             }));
}

// Round trip twips to pixels to twips: a second form that starts and closes at once must write
// back exactly what the first wrote, so the conversions must not drift by a pixel. An empty folder
// also survives the round trip.
void TestMainWindow::placementSurvivesARestart()
{
    MemoryStore store;
    {
        Form1 form(&store);
        form.move(Twips::toPixelsX(&form, 2400), Twips::toPixelsY(&form, 2100));
        form.resize(Twips::toPixelsX(&form, 8000), Twips::toPixelsY(&form, 6000));
        form.txtDrive->setCurrentText(QString());
        form.close();
    }
    // A copy of the store's values after the first close, to compare against after the second.
    const QMap<QString, QString> written = store.values;
    Form1 again(&store);
    again.close();
    QCOMPARE(store.values, written);
    QCOMPARE(again.txtDrive->currentText(), QString());
}

// Shown, the window has a frame: the stored size is the outer one, and
// start, close, start, close leaves it as it was.
void TestMainWindow::shownPlacementSurvivesRestarts()
{
    MemoryStore store;
    store.values = {
        {"window/top", "3000"}, {"window/left", "1500"}, {"window/height", "7200"}, {"window/width", "9600"}};
    const QMap<QString, QString> stored = store.values;
    // Two full start and close cycles. An error that added the frame size on each start would show
    // as growth on the second pass.
    for (int start = 0; start < 2; ++start) {
        Form1 form(&store);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Guards that the window system really added a frame. Without one, outer and inner sizes
        // would match and the test would prove nothing.
        QVERIFY(form.frameGeometry().size() != form.size());
        // QRect takes left, top, width, height, so this is left 1500 and top 3000 exactly as
        // stored.
        QCOMPARE(outerTwips(form), QRect(1500, 3000, 9600, 7200));
        form.close();
        for (const char *key : {"window/top", "window/left", "window/height", "window/width"})
            QCOMPARE(store.values.value(QString::fromLatin1(key)), stored.value(QString::fromLatin1(key)));
    }
}

namespace {

// The geometry of the four widgets whose layout follows the window. The defaulted == compares all
// four rectangles.
struct Layout {
    QRect tabStrip, panel, frame, list;
    bool operator==(const Layout &) const = default;
};

Layout layoutOf(Form1 &form)
{
    return {form.TabStrip1->geometry(), form.Picture1->geometry(), form.Frame1->geometry(), form.ListView1->geometry()};
}

// Grows the widget by twips turned into pixels. The frame does not change size, so the outer size
// grows by the same amount.
void resizeOuterBy(Form1 &form, int twipsWider, int twipsTaller)
{
    form.resize(form.width() + Twips::toPixelsX(&form, twipsWider),
                form.height() + Twips::toPixelsY(&form, twipsTaller));
}

// Uses the horizontal factor only, with one pixel's tolerance.
bool nearTwips(const QWidget *widget, int pixels, int twips)
{
    return qAbs(Twips::fromPixelsX(widget, pixels) - twips) <= 15;
}

} // namespace

// 1000 twips wider: the tab strip, panel and list widen by the same amount, while the frame keeps
// its size and moves right with the window's edge. 500 twips taller: only the list grows, its top
// stays near 2460 twips, and the tab strip neither moves nor grows.
void TestMainWindow::layoutFollowsTheWindow()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Layout before = layoutOf(form);
    resizeOuterBy(form, 1000, 0);
    const Layout wider = layoutOf(form);
    QVERIFY(nearTwips(&form, wider.tabStrip.width() - before.tabStrip.width(), 1000));
    QVERIFY(nearTwips(&form, wider.panel.width() - before.panel.width(), 1000));
    QVERIFY(nearTwips(&form, wider.list.width() - before.list.width(), 1000));
    QVERIFY(nearTwips(&form, wider.frame.x() - before.frame.x(), 1000));
    QCOMPARE(wider.frame.size(), before.frame.size());
    QCOMPARE(wider.list.height(), before.list.height());
    resizeOuterBy(form, 0, 500);
    const Layout taller = layoutOf(form);
    QVERIFY(nearTwips(&form, taller.list.height() - wider.list.height(), 500));
    QVERIFY(nearTwips(&form, taller.list.y(), 2460));
    QCOMPARE(taller.tabStrip.height(), wider.tabStrip.height());
    QCOMPARE(taller.tabStrip.topLeft(), before.tabStrip.topLeft());
}

// A height of 1500 twips leaves less than nothing for the list. The list then keeps its previous
// height rather than being resized, but the width change in the same resize is still applied.
void TestMainWindow::shrinkingBelowZeroKeepsTheListHeight()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Layout before = layoutOf(form);
    form.resize(form.width() + Twips::toPixelsX(&form, 700), Twips::toPixelsY(&form, 1500));
    const Layout after = layoutOf(form);
    QCOMPARE(after.list.height(), before.list.height());
    QVERIFY(nearTwips(&form, after.list.width() - before.list.width(), 700));
    QVERIFY(nearTwips(&form, after.frame.x() - before.frame.x(), 700));
}

// Minimising and restoring, with events processed after each step. The restored layout must equal
// the one before exactly, so nothing computed while minimised may stick.
void TestMainWindow::minimiseAndRestoreKeepTheLayout()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    resizeOuterBy(form, 900, 400);
    const Layout before = layoutOf(form);
    form.showMinimized();
    QCoreApplication::processEvents();
    form.showNormal();
    QCoreApplication::processEvents();
    QCOMPARE(layoutOf(form), before);
}

void TestMainWindow::helpKeysFromACriteriaField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("F5: copyright") << int(Qt::Key_F5) << "copyrightBox"
                                   << "Tarn Finder";
    QTest::newRow("F6: about") << int(Qt::Key_F6) << "frmAbout"
                               << "About / Info";
}

// The key is pressed while the Named field has focus, so the help keys must work from a criteria
// field and not only from the menu. The dialog must be parented to the form.
void TestMainWindow::helpKeysFromACriteriaField()
{
    QFETCH(int, key);
    QFETCH(QString, window);
    QFETCH(QString, title);
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.txtSearch->setFocus();
    QString shown;
    QString shownTitle;
    QString text;
    // Queued before the key press, because keyClick blocks in the dialog's modal loop. The lambda
    // records what it sees, and reject ends that loop so keyClick returns.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *modal = QApplication::activeModalWidget();
        shown = modal->objectName();
        shownTitle = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        QCOMPARE(modal->parentWidget(), &form);
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(form.txtSearch, Qt::Key(key));
    QCOMPARE(shown, window);
    QCOMPARE(shownTitle, title);
    if (key == Qt::Key_F5)
        QCOMPARE(text, ProgramFacts::copyright + "\n\nReleased as Freeware\n");
}

// Panels are numbered 1 to 4 in row names. The test subtracts one to index Panel.
void TestMainWindow::onlyTheFoundFilesPanelAnswersAClick_data()
{
    QTest::addColumn<int>("panel");
    for (int panel = 1; panel <= 4; ++panel)
        QTest::addRow("panel %d", panel) << panel;
}

// A repeating 5 ms timer answers any message box, since a click on the found-files panel would
// block in it. The 50 ms wait lets a box appear and close. For panels 1 to 3 no box may appear at
// all.
void TestMainWindow::onlyTheFoundFilesPanelAnswersAClick()
{
    QFETCH(int, panel);
    QTemporaryDir folder;
    // Each temporary QFile creates an empty file and closes it at the end of the statement.
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    search(form, folder.path());
    QString title;
    QString text;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            QCOMPARE(box->icon(), QMessageBox::Information);
            box->accept();
        }
    });
    probe.start(5);
    QWidget *target = form.Panel[panel - 1];
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QTest::qWait(50);
    if (panel != 4) {
        QVERIFY(title.isEmpty());
        return;
    }
    QCOMPARE(title, QStringLiteral("Info"));
    // Three files were created, so the count 3 must appear in the message.
    QVERIFY(text.contains(u'3'));
    QVERIFY(text.endsWith(QStringLiteral(" file(s) found")));
}

// Each criteria field has exactly one label relation, carrying its caption. Line edits also carry
// the caption as their own name. Combo boxes are not checked for that, since their own name is
// their text.
void TestMainWindow::assistiveTechnologyReadsNamesAndPanels()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const std::pair<QWidget *, QString> fields[] = {{form.txtSearch, "Named:"},
                                                    {form.txtDrive, "Look in:"},
                                                    {form.txtSString, "Search String:"},
                                                    {form.txtExclude, "File type to exclude: (Criteria)"},
                                                    {form.cboSize, "Size is:"}};
    // Line edits take their caption as their name; on Linux a combo box's
    // name is its text, and its caption comes as the label it is labelled by.
    for (const auto &[field, name] : fields) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible);
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), name);
        if (qobject_cast<QLineEdit *>(field))
            QCOMPARE(accessible->text(QAccessible::Name), name);
    }
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(form.Panel[3]);
    // Polled because the panel's text may be set after the window is shown.
    QTRY_COMPARE(panel->text(QAccessible::Name), QStringLiteral("Reset"));
    QCOMPARE(form.Panel[3]->property("text").toString(), QStringLiteral("Reset"));
}

// The folder's name ends in a byte that cannot be decoded. The folder panel shows it as U+FFFD
// with a trailing slash, while getLVF(1) must give exactly what FileNameCodec decodes from the raw
// path.
void TestMainWindow::folderPanelShowsBadBytesAsReplacements()
{
    QTemporaryDir root;
    // The path is built as bytes, and the folder and file are made with POSIX calls, so the byte
    // never passes through a QString.
    const QByteArray folder = QFile::encodeName(root.path()) + "/caf\xe9";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    // Creates the file with O_CREAT and checks that close on the new descriptor succeeds.
    QCOMPARE(::close(::open((folder + "/a.txt").constData(), O_CREAT | O_WRONLY, 0600)), 0);
    MemoryStore store;
    Form1 form(&store);
    search(form, root.path());
    QCOMPARE(form.Panel[0]->text(), root.path() + QStringLiteral("/caf\uFFFD/"));
    QCOMPARE(form.getLVF(1), FileNameCodec::decode(folder + "/a.txt"));
}

// The ini path starts under folders not yet made. Values written are read back by a new store, an
// empty value stays empty, and a missing key gives the default.
void TestMainWindow::iniStoreKeepsValuesAndSurvivesBadFolders()
{
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path() + "/not/yet/made");
    {
        IniSettingsStore store;
        store.setValue("misc", "lookin", "/srv/data");
        store.setValue("misc", "empty", "");
    }
    {
        IniSettingsStore store;
        QCOMPARE(store.value("misc", "lookin", "default"), QStringLiteral("/srv/data"));
        QCOMPARE(store.value("misc", "empty", "default"), QString());
        QCOMPARE(store.value("misc", "absent", "default"), QStringLiteral("default"));
    }
    QFile blocker(config.path() + "/a-file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a regular file can never be created. Writing there and closing a form must go
    // through without error, and nothing can be read back afterwards.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker.fileName() + "/below");
    {
        IniSettingsStore store;
        store.setValue("misc", "lookin", "/srv/data");
        Form1 form(&store);
        form.close();
    }
    IniSettingsStore store;
    QCOMPARE(store.value("misc", "lookin", "default"), QStringLiteral("default"));
    // Puts the ini path back for any later test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
}

// Tab captions carry an access key and tooltips. Clicking the tab that is already selected keeps
// that one page, and each click leaves exactly one page visible.
void TestMainWindow::pageSwitching()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QTabBar *tabs = form.TabStrip1->tabBar();
    QCOMPARE(form.TabStrip1->tabText(2), QStringLiteral("&Size"));
    QCOMPARE(form.TabStrip1->tabToolTip(1), QStringLiteral("String search"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(visiblePages(form), QList<int>{2});
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(visiblePages(form), QList<int>{2});
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QCOMPARE(visiblePages(form), QList<int>{3});
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(visiblePages(form), QList<int>{0});
}

// The arrows step by one and never go below zero, so "0.5" down stays. Leading numbers are read
// from "12abc" and blanks are ignored. Text without a number does not move down, but empty goes up
// to 1. Values beyond an int step without overflow.
void TestMainWindow::sizeArrows_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::newRow("0 down stays") << "0" << false << "0";
    QTest::newRow("empty down stays empty") << "" << false << "";
    QTest::newRow("empty up") << "" << true << "1";
    QTest::newRow("2.5 down") << "2.5" << false << "1.5";
    QTest::newRow("0.5 down stays") << "0.5" << false << "0.5";
    QTest::newRow("12abc up") << "12abc" << true << "13";
    QTest::newRow("3 up") << "3" << true << "4";
    QTest::newRow("blanks up") << " 4 " << true << "5";
    QTest::newRow("1 down") << "1" << false << "0";
    QTest::newRow("text down stays") << "abc" << false << "abc";
    QTest::newRow("big up") << "99999999999" << true << "100000000000";
}

void TestMainWindow::sizeArrows()
{
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);
    MemoryStore store;
    Form1 form(&store);
    form.txtMlen->setText(before);
    // Clicks the real arrow buttons of UpDown1, so the same handlers as a user click are used.
    QTest::mouseClick(up ? form.UpDown1->upButton() : form.UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(form.txtMlen->text(), after);
}

// Focus is moved away first. Both Tab focus and a mouse click then select the whole text, where a
// plain line edit would place the cursor on a click, so typing replaces it.
void TestMainWindow::namedBoxSelectsAllOnFocus()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.txtSearch->setText(QStringLiteral("*.txt"));
    form.txtMlen->setFocus();

    form.txtSearch->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(form.txtSearch->selectedText(), QStringLiteral("*.txt"));

    form.txtMlen->setFocus();
    QTest::mouseClick(form.txtSearch, Qt::LeftButton, {}, QPoint(3, form.txtSearch->height() / 2));
    QTRY_COMPARE(form.txtSearch->selectedText(), QStringLiteral("*.txt"));
    QTest::keyClicks(form.txtSearch, QStringLiteral("*.md"));
    QCOMPARE(form.txtSearch->text(), QStringLiteral("*.md"));
}

// The file list's pattern follows the Named text as soon as it is set, before any search, and a
// semicolon list is passed unchanged.
void TestMainWindow::namedBoxKeepsFilePatternInStep()
{
    MemoryStore store;
    Form1 form(&store);
    form.txtSearch->setText(QStringLiteral("*.cpp;*.h"));
    QCOMPARE(form.filList->Pattern(), QStringLiteral("*.cpp;*.h"));
}

// A remembered folder below the typed one is offered, never filled in.
void TestMainWindow::lookInSearchesWhatWasTyped()
{
    // A folder below the root is put first in the drive list, so completion could propose it while
    // the root is typed. The text must stay exactly as typed with nothing selected. The popup is
    // closed if shown, and Return searches the typed root.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("below")));
    QFile top(root.filePath(QStringLiteral("top.txt")));
    QVERIFY(top.open(QIODevice::WriteOnly));
    MemoryStore store;
    Form1 form(&store);
    // Sub-folders off, so only top.txt in the root can be found and not anything below.
    form.chkSubDir->setChecked(false);
    form.txtDrive->insertItem(0, root.filePath(QStringLiteral("below")));
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *edit = form.txtDrive->lineEdit();
    edit->setFocus();
    edit->clear();

    QTest::keyClicks(edit, root.path());
    QCOMPARE(edit->text(), root.path());
    QVERIFY(!edit->hasSelectedText());
    if (form.txtDrive->completer()->popup()->isVisible())
        QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Return);
    // Return starts the search, and this polls until it ends before reading rows.
    QTRY_VERIFY(!form.isSearching());
    QCOMPARE(rowNames(form), QStringList{QStringLiteral("top.txt")});
}

// Designed keys by object name. A QMenu's name means the key of its entry in the parent menu.
void TestMainWindow::accessKeysUniqueInEveryMenu_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<AccessKeys>("designedKeys"); // by object name
    QTest::newRow("main window") << false << AccessKeys{{"mnuLVPopup", "O"},        {"mnuHelp", "H"},
                                                        {"mnuFileClose", "C"},      {"mnuLVPopupProperties", "P"},
                                                        {"mnuLVPopupView", "V"},    {"mnuLVPopupViewAss", "A"},
                                                        {"mnuLVPopupViewInt", "I"}, {"mnuFileOperation", "O"},
                                                        {"mnuFileOp(1)", "M"},      {"mnuFileOp(2)", "C"},
                                                        {"mnuFileOp(3)", "D"},      {"mnuHelpCopyright", "C"},
                                                        {"mnuHelpAbout", "A"}};
    QTest::newRow("about window") << true << AccessKeys{{"mnuEmail", "E"}, {"mnuWeb", "W"}};
}

// Within a menu (and the menu bar) an access key chooses one item at once;
// two items sharing it would only be highlighted in turn.
void TestMainWindow::accessKeysUniqueInEveryMenu()
{
    QFETCH(bool, about);
    QFETCH(AccessKeys, designedKeys);
    MemoryStore store;
    Form1 form(&store);
    frmAbout aboutWindow(&form, ProgramFacts::ofThisProgram(false));
    QWidget *window = about ? static_cast<QWidget *>(&aboutWindow) : &form;
    // QKeySequence::mnemonic turns the letter after '&' into Alt plus that letter. Removing "Alt+"
    // leaves the letter alone.
    const auto accessKey = [](const QAction *action) {
        return QKeySequence::mnemonic(action->text()).toString().remove(QStringLiteral("Alt+"));
    };

    // Menu bars and menus are checked one by one, since a key only needs to be unique within one
    // menu. Items without a key, or hidden ones, are skipped.
    QList<QWidget *> menus;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        menus << bar;
    for (QMenu *menu : window->findChildren<QMenu *>())
        menus << menu;
    QVERIFY(!menus.isEmpty());
    for (QWidget *menu : menus) {
        QMap<QString, QString> taken;
        for (const QAction *item : menu->actions()) {
            const QString key = accessKey(item);
            if (key.isEmpty() || !item->isVisible())
                continue;
            QVERIFY2(!taken.contains(key),
                     qPrintable(QStringLiteral("%1: \"%2\" and \"%3\" share %4")
                                    .arg(menu->objectName(), taken[key], item->text(), key)));
            taken[key] = item->text();
        }
    }
    // A name found as a QMenu is checked through its menuAction. Otherwise a QAction of that name
    // must exist.
    for (auto designed = designedKeys.cbegin(); designed != designedKeys.cend(); ++designed) {
        const QMenu *menu = window->findChild<QMenu *>(designed.key());
        const QAction *item = menu ? menu->menuAction() : window->findChild<QAction *>(designed.key());
        QVERIFY2(item, qPrintable(designed.key()));
        QCOMPARE(accessKey(item), designed.value());
    }
}

// Cancelling the folder dialog leaves the typed folder untouched and checks the dialog's title.
void TestMainWindow::browserCancelledChangesNothing()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    form.txtDrive->setCurrentText(QStringLiteral("/before"));
    QString title;
    whenDialogOpens([&title](QFileDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QTest::mouseClick(form.cmdBrowse, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Select folder..."));
    QCOMPARE(form.txtDrive->currentText(), QStringLiteral("/before"));
}

// Typing the folder into the dialog's file name box, the one found by object name, and pressing
// Return accepts the dialog. The chosen path must then become the Look in text.
void TestMainWindow::browserConfirmedSetsLookIn()
{
    QTemporaryDir chosen;
    MemoryStore store;
    Form1 form(&store);
    form.show();
    whenDialogOpens([&chosen](QFileDialog *dialog) {
        auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameBox);
        nameBox->setText(chosen.path());
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    QTest::mouseClick(form.cmdBrowse, Qt::LeftButton);
    QCOMPARE(form.txtDrive->currentText(), chosen.path());
}

// takeItem returns the text before the first NUL and removes it and that NUL from the text. For
// example, "/\0/home\0\0" gives "/" and leaves "/home\0\0". Without a NUL it returns empty and
// leaves the text as it was.
void TestMainWindow::takeItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("rest");
    // QStringLiteral is needed here, because a plain char literal turned into a QString would stop
    // at the first NUL.
    QTest::newRow("first of two") << QStringLiteral("/\0/home\0\0") << "/" << QStringLiteral("/home\0\0");
    QTest::newRow("last") << QStringLiteral("/home\0\0") << "/home" << QStringLiteral("\0");
    QTest::newRow("no NUL") << "abc"
                            << ""
                            << "abc";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestMainWindow::takeItem()
{
    QFETCH(QString, text);
    QFETCH(QString, item);
    QFETCH(QString, rest);
    // The text is taken by reference, so the remainder is checked in the same variable.
    QCOMPARE(Search1::takeItem(text), item);
    QCOMPARE(text, rest);
}

// driveStringsOf joins names as NUL-terminated entries. appendDriveEntries adds one item for each
// terminated entry, in order, with no limit: 2000 come through.
void TestMainWindow::driveFill_data()
{
    QTest::addColumn<QString>("driveStrings");
    QTest::addColumn<QStringList>("entries");
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("/mnt/disk%1").arg(i);
    QTest::newRow("none") << Search1::driveStringsOf({}) << QStringList();
    QTest::newRow("root only") << Search1::driveStringsOf({"/"}) << QStringList{"/"};
    QTest::newRow("several") << Search1::driveStringsOf({"/", "/home", "/media/usb stick"})
                             << QStringList{"/", "/home", "/media/usb stick"};
    QTest::newRow("very many") << Search1::driveStringsOf(many) << many;
    // The entry without a closing NUL is dropped, just as takeItem returns empty for text without
    // one.
    QTest::newRow("no final NUL") << QStringLiteral("/\0/home") << QStringList{"/"};
    QTest::newRow("empty text") << QString() << QStringList();
}

void TestMainWindow::driveFill()
{
    QFETCH(QString, driveStrings);
    QFETCH(QStringList, entries);
    QComboBox box;
    Search1::appendDriveEntries(&box, driveStrings);
    // ::entries names the file-scope helper, because the local entries list hides it.
    QCOMPARE(::entries(&box), entries);
}

// QTEST_MAIN makes the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
