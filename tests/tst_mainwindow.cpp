// The main window around the search: its start-up, the remembered
// settings, the close, the criteria pages and the drive list.
#include "MemoryStore.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Search1.h"
#include "system/FileList.h"
#include "system/SettingsStore.h"
#include "widgets/Twips.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QRect outerTwips(Form1 &form)
{
    const QRect outer = form.frameGeometry();
    return QRect(Twips::fromPixelsX(&form, outer.x()), Twips::fromPixelsY(&form, outer.y()),
                 Twips::fromPixelsX(&form, outer.width()), Twips::fromPixelsY(&form, outer.height()));
}

QList<int> visiblePages(Form1 &form)
{
    QList<int> pages;
    for (int i = 0; i < 4; ++i) {
        if (form.TabPic[i]->isVisibleTo(&form))
            pages << i;
    }
    return pages;
}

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
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        answer(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
    });
}

} // namespace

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
    void iniStoreKeepsValuesAndSurvivesBadFolders();
    void pageSwitching();
    void sizeArrows_data();
    void sizeArrows();
    void namedBoxSelectsAllOnFocus();
    void namedBoxKeepsFilePatternInStep();
    void browserCancelledChangesNothing();
    void browserConfirmedSetsLookIn();
    void takeItem_data();
    void takeItem();
    void driveFill_data();
    void driveFill();
};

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
    QCOMPARE(form.menuHeight, Twips::fromPixelsY(&form, form.menuBar()->sizeHint().height()));
    QVERIFY(store.writes.isEmpty());
}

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

void TestMainWindow::emptyLookInIsKeptEmpty()
{
    MemoryStore store;
    store.values = {{"misc/lookin", ""}};
    Form1 form(&store);
    QCOMPARE(form.txtDrive->currentText(), QString());
}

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
    auto expect = [&](const char *name, int stored, int designValue) {
        return key == QLatin1String(name) ? designValue : stored;
    };
    QVERIFY(qAbs(outer.y() - expect("window/top", 2000, designOuter.y())) <= 15);
    QVERIFY(qAbs(outer.x() - expect("window/left", 1000, designOuter.x())) <= 15);
    QVERIFY(qAbs(outer.height() - expect("window/height", 6000, designOuter.height())) <= 15);
    QVERIFY(qAbs(outer.width() - expect("window/width", 8000, designOuter.width())) <= 15);
    QCOMPARE(form.txtDrive->currentText(), QStringLiteral("/tmp"));
    QCOMPARE(form.chkSubDir->checkState(), key == QLatin1String("misc/subdir") ? Qt::Checked : Qt::Unchecked);
}

void TestMainWindow::closeWritesSixValuesInOrder_data()
{
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("File, Close") << true;
}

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
    const QMap<QString, QString> written = store.values;
    Form1 again(&store);
    again.close();
    QCOMPARE(store.values, written);
    QCOMPARE(again.txtDrive->currentText(), QString());
}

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
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker.fileName() + "/below");
    {
        IniSettingsStore store;
        store.setValue("misc", "lookin", "/srv/data");
        Form1 form(&store);
        form.close();
    }
    IniSettingsStore store;
    QCOMPARE(store.value("misc", "lookin", "default"), QStringLiteral("default"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
}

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
    QTest::mouseClick(up ? form.UpDown1->upButton() : form.UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(form.txtMlen->text(), after);
}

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

void TestMainWindow::namedBoxKeepsFilePatternInStep()
{
    MemoryStore store;
    Form1 form(&store);
    form.txtSearch->setText(QStringLiteral("*.cpp;*.h"));
    QCOMPARE(form.filList->Pattern(), QStringLiteral("*.cpp;*.h"));
}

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

void TestMainWindow::takeItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("rest");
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
    QCOMPARE(Search1::takeItem(text), item);
    QCOMPARE(text, rest);
}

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
    QTest::newRow("no final NUL") << QStringLiteral("/\0/home") << QStringList{"/"};
    QTest::newRow("empty text") << QString() << QStringList();
}

void TestMainWindow::driveFill()
{
    QFETCH(QString, driveStrings);
    QFETCH(QStringList, entries);
    QComboBox box;
    Search1::appendDriveEntries(&box, driveStrings);
    QCOMPARE(::entries(&box), entries);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
