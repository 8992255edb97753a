#include "mainwindow/Form1.h"

#include "mainwindow/Twips.h"
#include "platform/AnimationControl.h"
#include "platform/DirList.h"
#include "platform/FileList.h"
#include "platform/ListView.h"
#include "platform/StatusPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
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

namespace {

constexpr int designClientWidth = 6576;
constexpr int designClientHeight = 4812;
constexpr int designLeft = 1620;
constexpr int designTop = 1800;

QFont fontNamed(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

template <typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarn Finder v3.00 - by the Tarn Finder authors, 2026"));
    setFont(fontNamed(QStringLiteral("Tahoma"), 8.4));
    setCentralWidget(new QWidget(this));
    createMenus();
    createControls();
    createStatusBar();
    resetSearch();
    TabPic[0]->show();

    const int menuAndStatus = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    resize(Twips::toPixelsX(this, designClientWidth), Twips::toPixelsY(this, designClientHeight) + menuAndStatus);
    move(Twips::toPixelsX(this, designLeft), Twips::toPixelsY(this, designTop));
}

Form1::~Form1() = default;

void Form1::createMenus()
{
    mnuFile = named(menuBar()->addMenu(QStringLiteral("File")), QStringLiteral("mnuFile"));
    mnuFileClose = named(mnuFile->addAction(QStringLiteral("&Close")), QStringLiteral("mnuFileClose"));
    connect(mnuFileClose, &QAction::triggered, this, &Form1::mnuFileClose_Click);
}

void Form1::createControls()
{
    QWidget *client = centralWidget();

    TabStrip1 = named(new QTabWidget(client), QStringLiteral("TabStrip1"));
    Twips::place(TabStrip1, 60, 60, 4755, 2355);
    const char *const tabCaptions[] = {"&Location", "Search", "&Size", "&Date"};
    const char *const tabTooltips[] = {"Search options", "String search", "Size options", "Date options"};
    for (int tab = 0; tab < 4; ++tab) {
        TabStrip1->addTab(new QWidget(TabStrip1), QString::fromLatin1(tabCaptions[tab]));
        TabStrip1->setTabToolTip(tab, QString::fromLatin1(tabTooltips[tab]));
    }

    // The pages lie over the tab strip's client area, as separate panels.
    Picture1 = named(new QWidget(client), QStringLiteral("Picture1"));
    Twips::place(Picture1, 120, 420, 4635, 1935);
    TabPic[0] = createLocationPage(Picture1);
    TabPic[1] = createStringSearchPage(Picture1);
    TabPic[2] = createSizePage(Picture1);
    TabPic[3] = createDatePage(Picture1);

    Frame1 = named(new QGroupBox(client), QStringLiteral("Frame1"));
    Twips::place(Frame1, 4980, 240, 1455, 2172);
    createButtonFrame(Frame1);

    ListView1 = named(new ListView(client), QStringLiteral("ListView1"));
    Twips::place(ListView1, 0, 2460, 4755, 2055);
    const int columnWidths[] = {2540, 2540, 1147, 2540, 1764};
    for (int column = 0; column < 5; ++column)
        ListView1->setColumnWidthHmm(column, columnWidths[column]);

    ProgressBar1 = named(new QProgressBar(client), QStringLiteral("ProgressBar1"));
    Twips::place(ProgressBar1, 2520, 4620, 1455, 195);
    ProgressBar1->hide();

    tmr_search = named(new QTimer(this), QStringLiteral("tmr_search"));

    dirList = named(new DirList(this), QStringLiteral("dirList"));
    filList = named(new FileList(dirList, this), QStringLiteral("filList"));
    connect(dirList, &DirList::Change, this, &Form1::dirList_Change);
    filList->setPattern(txtSearch->text());
}

QWidget *Form1::createLocationPage(QWidget *parent)
{
    auto *page = named(new QWidget(parent), QStringLiteral("TabPic(0)"));
    page->setFont(fontNamed(QStringLiteral("MS Sans Serif"), 7.8));
    Twips::place(page, 60, 60, 4515, 1755);
    page->hide();

    Label1 = named(new QLabel(QStringLiteral("Named:"), page), QStringLiteral("Label1"));
    Label1->setFont(fontNamed(QStringLiteral("Tahoma"), 9));
    Twips::place(Label1, 120, 300, 855, 315);
    txtSearch = named(new QLineEdit(QStringLiteral("*.*"), page), QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("Files to search"));
    Twips::place(txtSearch, 1200, 300, 2895, 315);
    connect(txtSearch, &QLineEdit::textChanged, this, &Form1::txtSearch_Change);

    Label2 = named(new QLabel(QStringLiteral("Look in:"), page), QStringLiteral("Label2"));
    Label2->setFont(fontNamed(QStringLiteral("Tahoma"), 9));
    Twips::place(Label2, 120, 840, 1035, 255);
    txtDrive = named(new QComboBox(page), QStringLiteral("txtDrive"));
    txtDrive->setEditable(true);
    txtDrive->setInsertPolicy(QComboBox::NoInsert);
    Twips::place(txtDrive, 1200, 780, 2895, 315);
    cmdBrowse = named(new QPushButton(QStringLiteral("..."), page), QStringLiteral("cmdBrowse"));
    cmdBrowse->setToolTip(QStringLiteral("Browse for drive and directory"));
    Twips::place(cmdBrowse, 4140, 780, 315, 315);

    chkSubDir = named(new QCheckBox(QStringLiteral("Include &sub-folders"), page), QStringLiteral("chkSubDir"));
    chkSubDir->setToolTip(QStringLiteral("Search files in sub-dirs while searching"));
    chkSubDir->setChecked(true);
    Twips::place(chkSubDir, 2340, 1200, 1995, 315);
    return page;
}

QWidget *Form1::createStringSearchPage(QWidget *parent)
{
    auto *page = named(new QWidget(parent), QStringLiteral("TabPic(1)"));
    page->setFont(fontNamed(QStringLiteral("MS Sans Serif"), 7.8));
    Twips::place(page, 60, 60, 4455, 1755);
    page->hide();

    Label3 = named(new QLabel(QStringLiteral("Search S&tring:"), page), QStringLiteral("Label3"));
    Twips::place(Label3, 240, 120, 1155, 315);
    txtSString = named(new QLineEdit(page), QStringLiteral("txtSString"));
    txtSString->setToolTip(QStringLiteral("Search string"));
    Twips::place(txtSString, 240, 360, 2775, 315);
    Label3->setBuddy(txtSString);

    chkSCase = named(new QCheckBox(QStringLiteral("Case-sensitive"), page), QStringLiteral("chkSCase"));
    Twips::place(chkSCase, 1680, 660, 1635, 315);
    chkSearch[0] = named(new QRadioButton(QStringLiteral("&Normal"), page), QStringLiteral("chkSearch(0)"));
    Twips::place(chkSearch[0], 3180, 360, 1155, 255);
    chkSearch[0]->setChecked(true);
    chkSearch[1] = named(new QRadioButton(QStringLiteral("&Criteria"), page), QStringLiteral("chkSearch(1)"));
    Twips::place(chkSearch[1], 3180, 660, 1935, 255);

    Label4 = named(new QLabel(QStringLiteral("File type to exclude: (Criteria)"), page), QStringLiteral("Label4"));
    Twips::place(Label4, 240, 1020, 2415, 255);
    txtExclude = named(new QLineEdit(page), QStringLiteral("txtExclude"));
    txtExclude->setToolTip(
        QStringLiteral("File patterns to exclude from the search (use ; for separation between two patterns)"));
    Twips::place(txtExclude, 240, 1260, 2715, 345);
    return page;
}

QWidget *Form1::createSizePage(QWidget *parent)
{
    auto *page = named(new QWidget(parent), QStringLiteral("TabPic(2)"));
    page->setFont(fontNamed(QStringLiteral("MS Sans Serif"), 7.8));
    Twips::place(page, 60, 60, 4455, 1755);
    page->hide();

    Label5 = named(new QLabel(QStringLiteral("Size is:"), page), QStringLiteral("Label5"));
    Twips::place(Label5, 120, 360, 975, 255);
    cboSize = named(new QComboBox(page), QStringLiteral("cboSize"));
    cboSize->addItems({QString(), QStringLiteral("At most"), QStringLiteral("At least"), QStringLiteral("Equal to")});
    cboSize->setCurrentIndex(-1);
    Twips::place(cboSize, 960, 540, 1335, 315);
    txtMlen = named(new QLineEdit(page), QStringLiteral("txtMlen"));
    Twips::place(txtMlen, 2280, 900, 555, 315);
    UpDown1 = named(new QWidget(page), QStringLiteral("UpDown1"));
    Twips::place(UpDown1, 2820, 900, 192, 312);
    cboSUnit = named(new QComboBox(page), QStringLiteral("cboSUnit"));
    cboSUnit->addItems({QStringLiteral("bytes"), QStringLiteral("kb"), QStringLiteral("mb")});
    Twips::place(cboSUnit, 2940, 1320, 735, 300);
    return page;
}

QWidget *Form1::createDatePage(QWidget *parent)
{
    auto *page = named(new QWidget(parent), QStringLiteral("TabPic(3)"));
    page->setFont(fontNamed(QStringLiteral("MS Sans Serif"), 7.8));
    Twips::place(page, 120, 120, 4455, 1755);
    page->hide();

    Label6 = named(new QLabel(QStringLiteral("Ooops, I am still working on this."), page), QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6->setFont(fontNamed(QStringLiteral("Tahoma"), 11.4));
    QPalette palette = Label6->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label6->setPalette(palette);
    Twips::place(Label6, 180, 180, 4155, 1335);
    return page;
}

void Form1::createButtonFrame(QWidget *frame)
{
    const QFont buttonFont = fontNamed(QStringLiteral("Tahoma"), 7.8);
    auto button = [&](const char *name, const char *caption, int top) {
        auto *pushButton = named(new QPushButton(QString::fromLatin1(caption), frame), QString::fromLatin1(name));
        pushButton->setFont(buttonFont);
        Twips::place(pushButton, 120, top, 1215, 312);
        return pushButton;
    };
    Command1 = button("Command1", "&Search", 180);
    Command1->setToolTip(QStringLiteral("Start the search"));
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
    for (int panel = 1; panel <= 4; ++panel) {
        Panel[panel - 1] = named(new StatusPanel(bar), QStringLiteral("Panel%1").arg(panel));
        bar->addPermanentWidget(Panel[panel - 1], stretches[panel - 1]);
    }
}

void Form1::setPanelText(int panel, const QString &text)
{
    Panel[panel - 1]->setText(text);
}

void Form1::txtSearch_Change()
{
    filList->setPattern(txtSearch->text());
}

void Form1::mnuFileClose_Click()
{
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // A search runs inside the event loop; clearing the flag lets it unwind
    // at the next folder so the program can end.
    searching = 0;
    QMainWindow::closeEvent(event);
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
