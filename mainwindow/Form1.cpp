/*
 * Builds the main window and wires it up: the constructor creates the menus, the criteria tabs and
 * pages, the button frame, the result list, the status bar and the search panel, then sizes and
 * places the window from design measures in twips and calls Form_Load. A settings store or file
 * operation service passed as null is replaced by one the window creates and owns: an ini store,
 * or a Gio service built on the window's own dialogs. createControls also creates the folder and
 * file lists and the SearchRun that walks them, with the window as its host. The fifth status
 * panel's width follows the window's width beyond its design width.
 */
#include "mainwindow/Form1.h"

#include "system/fileops/GioFileOperationService.h"
#include "system/program/SettingsStore.h"
#include "system/search/SearchRun.h"
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"
#include "widgets/AnimationControl.h"
#include "widgets/ComboArrowStyle.h"
#include "widgets/Controls.h"
#include "widgets/FileOperationDialogs.h"
#include "widgets/ListView.h"
#include "widgets/StatusPanel.h"
#include "widgets/Twips.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

using Controls::fontNamed;
using Controls::named;

namespace {

// Design measures in twips, 1440 to the inch, so the client area is about 4.57 by 3.34 inches;
// Twips converts them to pixels for the screen.
constexpr int designClientWidth = 6576;
constexpr int designClientHeight = 4812;
constexpr int designLeft = 1620;
constexpr int designTop = 1800;

} // namespace

// The own* members stay null whenever the caller supplies the object; store and fileOperations
// always point at whichever one is in use.
Form1::Form1(SettingsStore *settings, FileOperationService *fileOperationService, QWidget *parent)
    : QMainWindow(parent)
    , ownStore(settings ? nullptr : std::make_unique<IniSettingsStore>())
    , store(settings ? settings : ownStore.get())
    , ownFileOperationUi(fileOperationService ? nullptr : std::make_unique<FileOperationDialogs>())
    , ownFileOperations(fileOperationService ? nullptr : std::make_unique<GioFileOperationService>(*ownFileOperationUi))
    , fileOperations(fileOperationService ? fileOperationService : ownFileOperations.get())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarn Finder v3.00 - by the Tarn Finder authors, 2026"));
    setFont(fontNamed(QStringLiteral("Tahoma"), 8.4));
    setCentralWidget(new QWidget(this));
    createMenus();
    createControls();
    connectResultList();
    createStatusBar();
    connectStatusPanels();
    connectSearchPanel();
    setWindowIcon(QIcon(QStringLiteral(":/tarn-finder.svg")));

    // The status bar lies inside the designed client area; the menu bar is
    // outside it.
    resize(Twips::toPixelsX(this, designClientWidth),
           Twips::toPixelsY(this, designClientHeight) + menuBar()->sizeHint().height());
    move(Twips::toPixelsX(this, designLeft), Twips::toPixelsY(this, designTop));
    // Form_Load runs last, once every control exists and the window has its design size and place.
    Form_Load();
}

Form1::~Form1() = default;

void Form1::createMenus()
{
    mnuFile = named(menuBar()->addMenu(QStringLiteral("File")), QStringLiteral("mnuFile"));
    mnuFileClose = named(mnuFile->addAction(QStringLiteral("&Close")), QStringLiteral("mnuFileClose"));
    connect(mnuFileClose, &QAction::triggered, this, &Form1::mnuFileClose_Click);
    createOptionsMenu();
    createHelpMenu();
}

void Form1::createControls()
{
    QWidget *client = centralWidget();

    TabStrip1 = named(new QTabWidget(client), QStringLiteral("TabStrip1"));
    Twips::place(TabStrip1, 60, 60, 4755, 2355);
    // The tab pages themselves are empty widgets; the visible pages are the separate panels below,
    // which TabStrip1_Click shows by index.
    const char *const tabCaptions[] = {"&Location", "Search", "&Size", "&Date"};
    const char *const tabTooltips[] = {"Search options", "String search", "Size options", "Date options"};
    for (int tab = 0; tab < 4; ++tab) {
        TabStrip1->addTab(new QWidget(TabStrip1), QString::fromLatin1(tabCaptions[tab]));
        TabStrip1->setTabToolTip(tab, QString::fromLatin1(tabTooltips[tab]));
    }
    connect(TabStrip1, &QTabWidget::currentChanged, this, &Form1::TabStrip1_Click);

    // The pages lie over the tab strip's client area, as separate panels.
    Picture1 = named(new QWidget(client), QStringLiteral("Picture1"));
    Twips::place(Picture1, 120, 420, 4635, 1935);
    // TabPic[i] must be the page for tab i, because TabStrip1_Click shows the panel with the same
    // index as the current tab.
    TabPic[0] = createLocationPage(Picture1);
    TabPic[1] = createStringSearchPage(Picture1);
    TabPic[2] = createSizePage(Picture1);
    TabPic[3] = createDatePage(Picture1);
    // The unit box is designed too narrow for "bytes" beside this style's
    // wide arrow.
    auto *comboStyle = new ComboArrowStyle(this);
    // This loop runs after the pages are built because those three boxes are created there; all
    // three share one style object, owned by the window.
    for (QComboBox *box : {txtDrive, cboSize, cboSUnit})
        box->setStyle(comboStyle);

    Frame1 = named(new QGroupBox(client), QStringLiteral("Frame1"));
    Twips::place(Frame1, 4980, 240, 1455, 2172);
    createButtonFrame(Frame1);

    ListView1 = named(new ListView(client), QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Results"));
    Twips::place(ListView1, 0, 2460, 4755, 2055);
    // One width for each of the five result columns, passed to setColumnWidthHmm in the unit it
    // takes.
    const int columnWidths[] = {2540, 2540, 1147, 2540, 1764};
    for (int column = 0; column < 5; ++column)
        ListView1->setColumnWidthHmm(column, columnWidths[column]);

    ProgressBar1 = named(new QProgressBar(client), QStringLiteral("ProgressBar1"));
    Twips::place(ProgressBar1, 2520, 4620, 1455, 195);
    ProgressBar1->hide();

    tmr_search = named(new QTimer(this), QStringLiteral("tmr_search"));
    connect(tmr_search, &QTimer::timeout, this, &Form1::tmr_search_Timer);

    dirList = named(new DirList(this), QStringLiteral("dirList"));
    // The file list takes its first pattern from the Named box, "*.*" as createLocationPage leaves
    // it, so that page must exist before this line.
    filList = named(new FileList(dirList, this), QStringLiteral("filList"));
    connect(dirList, &DirList::Change, this, &Form1::dirList_Change);
    filList->setPattern(txtSearch->text());
    // The search run keeps the folder list, the file list and the window as its host; it is owned
    // by the window, so all three outlive it.
    search = std::make_unique<SearchRun>(*dirList, *filList, static_cast<SearchHost &>(*this));
}

void Form1::createButtonFrame(QWidget *frame)
{
    const QFont buttonFont = fontNamed(QStringLiteral("Tahoma"), 7.8);
    // Every button in the frame shares its left edge, size and font; only its top differs: 180,
    // 540 and 1800 twips.
    auto button = [&](const char *name, const char *caption, int top) {
        auto *pushButton = named(new QPushButton(QString::fromLatin1(caption), frame), QString::fromLatin1(name));
        pushButton->setFont(buttonFont);
        Twips::place(pushButton, 120, top, 1215, 312);
        return pushButton;
    };
    Command1 = button("Command1", "&Search", 180);
    Command1->setToolTip(QStringLiteral("Start the search"));
    // As the default button, Search is also what keyPressEvent clicks when Enter reaches the
    // window.
    Command1->setDefault(true);
    Command2 = button("Command2", "Sto&p", 540);
    Command2->setEnabled(false);
    cmdReset = button("cmdReset", "&Clear", 1800);

    Animation1 = named(new AnimationControl(frame), QStringLiteral("Animation1"));
    Twips::place(Animation1, 120, 1020, 1212, 672);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(cmdReset, &QPushButton::clicked, this, &Form1::cmdReset_Click);
}

void Form1::createStatusBar()
{
    QStatusBar *bar = named(statusBar(), QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    const int stretches[] = {4, 1, 2, 2};
    // Panels are numbered from 1 as in their names and stored at panel - 1; setPanelText takes the
    // same numbers, 1 to 4. Panels 1 to 4 share the bar in the proportions 4:1:2:2.
    for (int panel = 1; panel <= 4; ++panel) {
        Panel[panel - 1] = named(new StatusPanel(bar), QStringLiteral("Panel%1").arg(panel));
        bar->addPermanentWidget(Panel[panel - 1], stretches[panel - 1]);
    }
    Panel5 = named(new StatusPanel(bar), QStringLiteral("Panel5"));
    bar->addPermanentWidget(Panel5);
    fitFifthPanel();
}

// The fifth panel takes half of the width the window has beyond its design
// width, so that the four before it never have less room than at the
// design size; its whole text is also its tooltip.
void Form1::fitFifthPanel()
{
    // If the design width converts to 438 pixels, a 600-pixel window gives (600 - 438) / 2 = 81
    // pixels; any window at or below the design width gives 0.
    Panel5->setFixedWidth(std::max(0, (width() - Twips::toPixelsX(this, designClientWidth)) / 2));
}

void Form1::setPanelText(int panel, const QString &text)
{
    Panel[panel - 1]->setText(text);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Search is the window's default button: Enter in any criteria field
    // that does not use the key itself starts a search.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Command1->isEnabled()) {
        Command1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
