// The about window: its credits, the facts about the running program, the
// tester list and the mail and web addresses it opens.
#include "DialogAnswers.h"
#include "HeaderClick.h"
#include "RecordingDesktop.h"
#include "about/Author.h"
#include "about/TesterList.h"
#include "about/frmAbout.h"
#include "system/program/InstanceLock.h"
#include "widgets/ImageList.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <optional>

namespace {

// The facts come from the running test executable itself, so the name and folder the window shows
// are this test's. The flag alone decides what the window reports about another copy: false gives
// "Negative", true "Affirmative".
ProgramFacts someFacts(bool anotherCopyRunning = false)
{
    return ProgramFacts::ofThisProgram(anotherCopyRunning);
}

struct Tops {
    int label7, label8, label9, label10;
};

} // namespace

// Qt Test runs each private slot as a test. It calls initTestCase once, then init before every
// test, and runs a slot that has a _data companion once for each row the companion adds.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void startsAsDesigned();
    void creditsFollowTheTickTable_data();
    void creditsFollowTheTickTable();
    void tabsSwitchThePages();
    void closeButtonCloses();
    void escPressesClose();
    void factsOfTheRunningProgram();
    void anotherCopyIsNoticed();
    void addressesOpened_data();
    void addressesOpened();
    void rightButtonShowsTestersMenu();
    void pointingAtATesterSelectsIt();
    void columnClickSetsTheSortKeyOnly();

private:
    // Shared by all tests. launches() lists what the window asked the desktop to open, and while
    // an Outage made from it is held, the tests expect nothing to be launched and a message to be
    // shown instead.
    RecordingDesktop desktop_;
};

void TestAbout::initTestCase()
{
    // Installed once, before any window is built, so every address a window opens later is
    // recorded here.
    desktop_.install();
}

void TestAbout::init()
{
    // Without clearing it, launches left by an earlier test or data row would break the exact
    // comparisons and the empty-launch checks in addressesOpened.
    desktop_.clear();
}

void TestAbout::startsAsDesigned()
{
    QWidget owner;
    frmAbout about(&owner, someFacts());
    QCOMPARE(about.windowTitle(), QStringLiteral("About / Info"));
    QCOMPARE(about.parentWidget(), &owner);
    QVERIFY(about.isModal());
    // The title bar has no close button, so the Close button and Esc, tested below, are the only
    // ways out.
    QVERIFY(!(about.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(about.TabStrip1->count(), 3);
    QCOMPARE(about.TabStrip1->tabText(1), QStringLiteral("&Status/Info"));
    QCOMPARE(about.TabStrip1->tabToolTip(1), QStringLiteral("Current status and information"));
    QVERIFY(about.TabStrip1->tabToolTip(2).isEmpty());
    // many_pic is numbered from 1, one page per tab, and only the first page shows at the start.
    QVERIFY(!about.many_pic[1]->isHidden());
    QVERIFY(about.many_pic[2]->isHidden() && about.many_pic[3]->isHidden());
    QCOMPARE(about.Commandbtn[0]->text(), QStringLiteral("&Close"));
    QCOMPARE(about.Commandbtn[1]->toolTip(), QStringLiteral("Opens new email dialog"));
    QCOMPARE(about.Commandbtn[2]->text(), QStringLiteral("&Web site"));
    // The credit labels start hidden. The timer shows each one as it starts to rise (see the tick
    // table).
    for (QLabel *label : {about.Label7, about.Label8, about.Label9, about.Label10})
        QVERIFY(label->isHidden());
    QCOMPARE(about.Label7->text(), QStringLiteral("Tarn Finder v3.0"));
    QCOMPARE(about.Label8->text(), "By " + Author::name);
    // Two CR LF pairs, so the label holds three lines.
    QCOMPARE(about.Label9->text().count(QStringLiteral("\r\n")), 2);
    QVERIFY(about.Timer2->isActive());
    QCOMPARE(about.Timer2->interval(), 50);
    QCOMPARE(about.ListView1->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = about.ListView1->topLevelItem(0);
    QCOMPARE(row->text(0), Author::name + " (me)");
    QCOMPARE(row->text(1), Author::mail);
    QCOMPARE(row->text(2), Author::web);
    // The image list's picture 1 gives the tester row its 13 by 14 icon, so both sizes must agree.
    QCOMPARE(about.ImageList1->picture(1).size(), QSize(13, 14));
    QCOMPARE(row->icon(0).availableSizes().value(0), QSize(13, 14));
    QCOMPARE(about.ListView1->toolTip(), QStringLiteral("Right-Click for menus"));
}

// Each row calls the handler a number of times and gives each label's top in twips and whether it
// is shown. Label7 and Label8 rise 60 a tick: 1260 at tick 1, 1020 at tick 5. Label9 stays at 2280
// until tick 6 and is shown on the tick it first moves, 2220. Label10 starts moving at tick 17. By
// tick 22 Label7 is at 0 (300 − 5 × 60) and the timer has stopped.
void TestAbout::creditsFollowTheTickTable_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<bool>("running");
    QTest::newRow("tick 1") << 1 << QList<int>{1260, 1980, 2280, 2320} << QList<bool>{true, true, false, false} << true;
    QTest::newRow("tick 5") << 5 << QList<int>{1020, 1740, 2280, 2320} << QList<bool>{true, true, false, false} << true;
    QTest::newRow("tick 6") << 6 << QList<int>{960, 1680, 2220, 2320} << QList<bool>{true, true, true, false} << true;
    QTest::newRow("tick 17") << 17 << QList<int>{300, 1020, 1560, 2260} << QList<bool>{true, true, true, true} << true;
    QTest::newRow("tick 22") << 22 << QList<int>{0, 720, 1260, 1960} << QList<bool>{true, true, true, true} << false;
}

// The timer's handler is driven directly: the table, not the clock, is
// under test.
void TestAbout::creditsFollowTheTickTable()
{
    // Rows with running true go on to drive the real timer after the table checks.
    QFETCH(int, ticks);
    QFETCH(QList<int>, tops);
    QFETCH(QList<bool>, shown);
    QFETCH(bool, running);
    frmAbout about(nullptr, someFacts());
    // With the timer stopped, only the explicit calls below move the labels, so the tick count is
    // exact.
    about.Timer2->stop();
    for (int tick = 0; tick < ticks; ++tick)
        about.Timer2_Timer();
    const QLabel *labels[] = {about.Label7, about.Label8, about.Label9, about.Label10};
    for (int i = 0; i < 4; ++i) {
        // topOf gives the twips value the form keeps. The widget's pixel position only has to
        // agree within 15 twips, one pixel at 96 DPI.
        QCOMPARE(frmAbout::topOf(labels[i]), tops[i]);
        QCOMPARE(qAbs(Twips::fromPixelsY(labels[i], labels[i]->y()) - tops[i]) <= 15, true);
        QCOMPARE(!labels[i]->isHidden(), shown[i]);
    }
    // The tick 22 row has already reached the end, and the timer must have stopped itself.
    if (!running) {
        QVERIFY(!about.Timer2->isActive());
        return;
    }
    // Restarted, the animation goes on to its end and stops there.
    about.Timer2->start();
    // After the restart the real 50 ms interval drives the labels. At most 21 ticks remain, about
    // 1.05 s, well inside the 5 s wait.
    QTRY_VERIFY_WITH_TIMEOUT(!about.Timer2->isActive(), 5000);
    QCOMPARE(frmAbout::topOf(about.Label7), 0);
}

void TestAbout::tabsSwitchThePages()
{
    frmAbout about(nullptr, someFacts());
    about.show();
    // Tab indexes start at 0 and many_pic at 1, so tab 2 shows page 3.
    about.TabStrip1->setCurrentIndex(2);
    QVERIFY(about.many_pic[3]->isVisible());
    QVERIFY(!about.many_pic[1]->isVisible() && !about.many_pic[2]->isVisible());
    about.TabStrip1->setCurrentIndex(0);
    QVERIFY(about.many_pic[1]->isVisible());
    // The animation went on behind the other pages.
    QVERIFY(about.Timer2->isActive() || frmAbout::topOf(about.Label7) == 0);
}

void TestAbout::closeButtonCloses()
{
    frmAbout about(nullptr, someFacts());
    about.show();
    // A click on the Close button ends the dialog as rejected, the same result Esc gives below.
    QTest::mouseClick(about.Commandbtn[0], Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Rejected));
}

void TestAbout::escPressesClose()
{
    // Each page is tried in turn, so Esc must close the dialog whichever page is current.
    for (int page = 0; page < 3; ++page) {
        frmAbout about(nullptr, someFacts());
        about.show();
        about.TabStrip1->setCurrentIndex(page);
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Rejected));
    }
}

void TestAbout::factsOfTheRunningProgram()
{
    frmAbout about(nullptr, someFacts());
    QCOMPARE(about.Text1->text(), QStringLiteral("Tarn Finder"));
    QCOMPARE(about.Text6->text(), QStringLiteral("3.0"));
    // Text2 holds the executable's base name, here this test's, not the program's.
    QCOMPARE(about.Text2->text(), QStringLiteral("tst_about"));
    QCOMPARE(about.Text3->text(), QCoreApplication::applicationDirPath());
    QCOMPARE(about.Text4->text(), ProgramFacts::copyright);
    // Negative because someFacts was called with false.
    QCOMPARE(about.Text5->text(), QStringLiteral("Negative"));
    for (QLineEdit *box : {about.Text1, about.Text2, about.Text3, about.Text4, about.Text5, about.Text6})
        QVERIFY(box->isReadOnly());
}

// The real program holds the lock while it runs; a copy started meanwhile
// notices it, and one started after it has ended does not.
void TestAbout::anotherCopyIsNoticed()
{
    QTemporaryDir runtime;
    // The XDG base directory specification wants the runtime directory to be accessible to its
    // owner only, so it is set to owner read, write and execute.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The runtime and config directories both point at the temporary one, so the lock and any
    // settings the started program writes stay out of the user's. The offscreen platform lets the
    // program run without a display.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARN_FINDER_EXECUTABLE), {});
    // TARN_FINDER_EXECUTABLE must be defined by the build as the path of the real program.
    QVERIFY(program.waitForStarted());
    // The program takes the lock some time after it starts, so the check is retried for up to 10
    // s, each try with a new InstanceLock.
    QTRY_VERIFY_WITH_TIMEOUT(InstanceLock(runtime.path()).anotherCopyRunning(), 10000);
    {
        // This lock and the window go out of scope before the program is killed.
        const InstanceLock second(runtime.path());
        frmAbout about(nullptr, someFacts(second.anotherCopyRunning()));
        QCOMPARE(about.Text5->text(), QStringLiteral("Affirmative"));
    }
    // After the kill, a new lock finds no other copy.
    program.kill();
    QVERIFY(program.waitForFinished());
    const InstanceLock alone(runtime.path());
    QVERIFY(!alone.anotherCopyRunning());
}

void TestAbout::addressesOpened_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("web");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("desktopAnswers");
    QTest::addColumn<QStringList>("expected");
    // Each row names a button or a menu action by its object name. selected sets the tester row's
    // selection, which the menu actions need: "Email, nothing selected" launches nothing.
    // desktopAnswers false puts the desktop into an outage.
    QTest::addColumn<QString>("message"); // told when nothing opens the address
    const QString mail = Author::mail;
    const QString web = Author::web;
    const QString nothingOpens = QStringLiteral("No application is set up to open %1.");
    QTest::newRow("Email me") << "Commandbtn(1)" << mail << web << false << true << QStringList{"mailer mailto:" + mail}
                              << QString();
    QTest::newRow("Web site") << "Commandbtn(2)" << mail << web << false << true << QStringList{"browser " + web}
                              << QString();
    // The Email menu item adds a subject to the mail link. The Email me button does not.
    QTest::newRow("Email") << "mnuEmail" << mail << web << true << true
                           << QStringList{"mailer mailto:" + mail + "?subject=Email from Tarn Finder"} << QString();
    // A blank mail address still opens a mail link that holds only the subject.
    QTest::newRow("Email, blank address") << "mnuEmail" << QString() << web << true << true
                                          << QStringList{"mailer mailto:?subject=Email from Tarn Finder"} << QString();
    QTest::newRow("Email, nothing selected")
        << "mnuEmail" << mail << web << false << true << QStringList() << QString();
    QTest::newRow("Web") << "mnuWeb" << mail << web << true << true << QStringList{"browser " + web} << QString();
    // A web address of spaces only launches nothing and shows no message.
    QTest::newRow("Web, blank address") << "mnuWeb" << mail << "   " << true << true << QStringList() << QString();
    // When the desktop refuses, nothing is recorded and the message names the full link, subject
    // included when there is one.
    QTest::newRow("Email me, no mail client")
        << "Commandbtn(1)" << mail << web << false << false << QStringList() << nothingOpens.arg("mailto:" + mail);
    QTest::newRow("Email, no mail client") << "mnuEmail" << mail << web << true << false << QStringList()
                                           << nothingOpens.arg("mailto:" + mail + "?subject=Email from Tarn Finder");
    QTest::newRow("Web site, no browser")
        << "Commandbtn(2)" << mail << web << false << false << QStringList() << nothingOpens.arg(web);
}

void TestAbout::addressesOpened()
{
    QFETCH(QString, action);
    QFETCH(QString, email);
    QFETCH(QString, web);
    QFETCH(bool, selected);
    QFETCH(bool, desktopAnswers);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    frmAbout about(nullptr, someFacts());
    QTreeWidgetItem *row = about.ListView1->topLevelItem(0);
    // The row's columns 1 and 2 are overwritten, so the data row chooses the addresses.
    row->setText(1, email);
    row->setText(2, web);
    row->setSelected(selected);
    std::optional<RecordingDesktop::Outage> outage;
    // The outage lasts until the optional is destroyed when the test function returns.
    if (!desktopAnswers)
        outage.emplace(desktop_);
    QString told;
    // The message box is answered only in rows that expect one. told stays empty otherwise, so the
    // exact comparison below also checks that no message appeared.
    if (!message.isEmpty())
        answerMessageBox(&told);
    // Buttons are looked up first. Otherwise the name is taken to be an action of the same object
    // name.
    if (auto *button = about.findChild<QPushButton *>(action))
        button->click();
    else
        about.findChild<QAction *>(action)->trigger();
    QCOMPARE(told, message);
    if (expected.isEmpty()) {
        // The absence of a launch can't be waited for, so the test gives any late launch 300 ms to
        // arrive before it checks that none came.
        QTest::qWait(300);
        QVERIFY(desktop_.launches().isEmpty());
        return;
    }
    // A launch may be recorded after the click returns, so the comparison is retried.
    QTRY_COMPARE(desktop_.launches(), expected);
}

// The popup does not select the row under the pointer.
void TestAbout::rightButtonShowsTestersMenu()
{
    frmAbout about(nullptr, someFacts());
    about.show();
    about.TabStrip1->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    PopupSeen seen;
    // The popup is answered instead of being shown. seen records which menu it was and its default
    // action.
    answerPopupMenu(&seen);
    const QRect firstRow = about.ListView1->visualItemRect(about.ListView1->topLevelItem(0));
    QTest::mouseClick(about.ListView1->viewport(), Qt::RightButton, {}, firstRow.center());
    QCOMPARE(seen.menu, about.mnuTesters);
    QCOMPARE(seen.defaultAction, about.mnuEmail);
    QVERIFY(about.ListView1->selectedItems().isEmpty());
}

// Track-select: the menu's items act on the row the pointer is on,
// with no click to select it first.
void TestAbout::pointingAtATesterSelectsIt()
{
    frmAbout about(nullptr, someFacts());
    about.show();
    about.TabStrip1->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTreeWidgetItem *row = about.ListView1->topLevelItem(0);
    QVERIFY(about.ListView1->selectedItems().isEmpty());
    // Only the pointer moves, with no click. The selection follows once the move event is handled,
    // so it is waited for.
    QTest::mouseMove(about.ListView1->viewport(), about.ListView1->visualItemRect(row).center());
    QTRY_COMPARE(about.ListView1->selectedItems(), QList<QTreeWidgetItem *>{row});
    // mnuWeb then acts on the row the pointer selected.
    about.mnuWeb->trigger();
    QTRY_COMPARE(desktop_.launches(), QStringList{"browser " + Author::web});
}

void TestAbout::columnClickSetsTheSortKeyOnly()
{
    frmAbout about(nullptr, someFacts());
    about.show();
    about.TabStrip1->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QHeaderView *header = about.ListView1->header();
    // Only the key is checked. A second click on the same column leaves it at 2, and clicking
    // column 0 moves it back.
    QCOMPARE(about.ListView1->SortKey(), 0);
    clickHeader(header, 2);
    QCOMPARE(about.ListView1->SortKey(), 2);
    clickHeader(header, 2);
    QCOMPARE(about.ListView1->SortKey(), 2);
    clickHeader(header, 0);
    QCOMPARE(about.ListView1->SortKey(), 0);
}

// QApplication is included, so QTEST_MAIN builds a QApplication, which the widgets need, and runs
// every slot.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
