// The criteria pages of the main window and their small behaviours: page
// switching, the Named box, the folder browser and the size arrows.
#include "mainwindow/Form1.h"

#include "core/criteria/NumberText.h"
#include "system/walk/FileList.h"
#include "widgets/ComboBoxAccessible.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>

#include <cmath>

using Controls::fontNamed;
using Controls::named;

// A criteria page: a borderless panel, hidden until its tab is chosen.
QWidget *Form1::createPage(QWidget *parent, int index, int left, int top, int width)
{
    // Pages are named "TabPic(0)" to "TabPic(3)" and share the 1755-twip height; they start
    // hidden, and TabStrip1_Click decides which one shows.
    auto *page = named(new QWidget(parent), QStringLiteral("TabPic(%1)").arg(index));
    page->setFont(fontNamed(QStringLiteral("MS Sans Serif"), 7.8));
    Twips::place(page, left, top, width, 1755);
    page->hide();
    return page;
}

QWidget *Form1::createLocationPage(QWidget *parent)
{
    QWidget *page = createPage(parent, 0, 60, 60, 4515);

    Label1 = named(new QLabel(QStringLiteral("Named:"), page), QStringLiteral("Label1"));
    Label1->setFont(fontNamed(QStringLiteral("Tahoma"), 9));
    Twips::place(Label1, 120, 300, 855, 315);
    txtSearch = named(new QLineEdit(QStringLiteral("*.*"), page), QStringLiteral("txtSearch"));
    Label1->setBuddy(txtSearch);
    txtSearch->setToolTip(QStringLiteral("Files to search"));
    Twips::place(txtSearch, 1200, 300, 2895, 315);
    // Each edit of the Named text goes straight to the file list's pattern through
    // txtSearch_Change.
    connect(txtSearch, &QLineEdit::textChanged, this, &Form1::txtSearch_Change);
    // The window filters this box's events so that focus selects all of its text; see eventFilter.
    txtSearch->installEventFilter(this);

    Label2 = named(new QLabel(QStringLiteral("Look in:"), page), QStringLiteral("Label2"));
    Label2->setFont(fontNamed(QStringLiteral("Tahoma"), 9));
    Twips::place(Label2, 120, 840, 1035, 255);
    txtDrive = named(new QComboBox(page), QStringLiteral("txtDrive"));
    Label2->setBuddy(txtDrive);
    txtDrive->setEditable(true);
    // With NoInsert, typed folders are not added to the drop-down list.
    txtDrive->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would append a remembered folder to what the user
    // typed, selected, and Enter would then search that folder instead.
    txtDrive->completer()->setCompletionMode(QCompleter::PopupCompletion);
    Twips::place(txtDrive, 1200, 780, 2895, 315);
    cmdBrowse = named(new QPushButton(QStringLiteral("..."), page), QStringLiteral("cmdBrowse"));
    cmdBrowse->setToolTip(QStringLiteral("Browse for drive and directory"));
    connect(cmdBrowse, &QPushButton::clicked, this, &Form1::cmdBrowse_Click);
    Twips::place(cmdBrowse, 4140, 780, 315, 315);

    // Checked at start; criteriaInForce counts any state other than Unchecked as on.
    chkSubDir = named(new QCheckBox(QStringLiteral("Include &sub-folders"), page), QStringLiteral("chkSubDir"));
    chkSubDir->setToolTip(QStringLiteral("Search files in sub-dirs while searching"));
    chkSubDir->setChecked(true);
    Twips::place(chkSubDir, 2340, 1200, 1995, 315);
    return page;
}

QWidget *Form1::createStringSearchPage(QWidget *parent)
{
    QWidget *page = createPage(parent, 1, 60, 60, 4455);

    Label3 = named(new QLabel(QStringLiteral("Search S&tring:"), page), QStringLiteral("Label3"));
    Twips::place(Label3, 240, 120, 1155, 315);
    txtSString = named(new QLineEdit(page), QStringLiteral("txtSString"));
    txtSString->setToolTip(QStringLiteral("Search string"));
    Twips::place(txtSString, 240, 360, 2775, 315);
    Label3->setBuddy(txtSString);

    // Left unchecked, the search ignores case and contentQuery lower-cases the text to find.
    chkSCase = named(new QCheckBox(QStringLiteral("Case-sensitive"), page), QStringLiteral("chkSCase"));
    Twips::place(chkSCase, 1680, 660, 1635, 315);
    // The two radio buttons share a parent and so exclude each other; Normal is chosen at start,
    // and contentQuery and criteriaInForce read Criteria as the pattern mode.
    chkSearch[0] = named(new QRadioButton(QStringLiteral("&Normal"), page), QStringLiteral("chkSearch(0)"));
    Twips::place(chkSearch[0], 3180, 360, 1155, 255);
    chkSearch[0]->setChecked(true);
    chkSearch[1] = named(new QRadioButton(QStringLiteral("&Criteria"), page), QStringLiteral("chkSearch(1)"));
    Twips::place(chkSearch[1], 3180, 660, 1935, 255);

    Label4 = named(new QLabel(QStringLiteral("File type to exclude: (Criteria)"), page), QStringLiteral("Label4"));
    Twips::place(Label4, 240, 1020, 2415, 255);
    txtExclude = named(new QLineEdit(page), QStringLiteral("txtExclude"));
    Label4->setBuddy(txtExclude);
    txtExclude->setToolTip(
        QStringLiteral("File patterns to exclude from the search (use ; for separation between two patterns)"));
    Twips::place(txtExclude, 240, 1260, 2715, 345);
    return page;
}

QWidget *Form1::createSizePage(QWidget *parent)
{
    QWidget *page = createPage(parent, 2, 60, 60, 4455);

    Label5 = named(new QLabel(QStringLiteral("Size is:"), page), QStringLiteral("Label5"));
    Twips::place(Label5, 120, 360, 975, 255);
    cboSize = named(new QComboBox(page), QStringLiteral("cboSize"));
    Label5->setBuddy(cboSize);
    ComboBoxAccessible::setName(cboSize, QStringLiteral("Size is"));
    // The first item is empty, and index -1 leaves nothing chosen, so sizeMode reads an empty text
    // until the user picks a comparison.
    cboSize->addItems({QString(), QStringLiteral("At most"), QStringLiteral("At least"), QStringLiteral("Equal to")});
    cboSize->setCurrentIndex(-1);
    Twips::place(cboSize, 960, 540, 1335, 315);
    txtMlen = named(new QLineEdit(page), QStringLiteral("txtMlen"));
    txtMlen->setAccessibleName(QStringLiteral("Size"));
    Twips::place(txtMlen, 2280, 900, 555, 315);
    // The arrows change the size field through UpDown1_UpClick and UpDown1_DownClick.
    UpDown1 = named(new UpDown(page), QStringLiteral("UpDown1"));
    connect(UpDown1, &UpDown::UpClick, this, &Form1::UpDown1_UpClick);
    connect(UpDown1, &UpDown::DownClick, this, &Form1::UpDown1_DownClick);
    UpDown1->setAccessibleName(QStringLiteral("Size arrows"));
    UpDown1->upButton()->setAccessibleName(QStringLiteral("Larger"));
    UpDown1->downButton()->setAccessibleName(QStringLiteral("Smaller"));
    Twips::place(UpDown1, 2820, 900, 192, 312);
    cboSUnit = named(new QComboBox(page), QStringLiteral("cboSUnit"));
    ComboBoxAccessible::setName(cboSUnit, QStringLiteral("Size unit"));
    // Adding items makes "bytes" current; the index, 0 to 2, is the unit that sizeLimit passes to
    // SizeRule::limitInBytes.
    cboSUnit->addItems({QStringLiteral("bytes"), QStringLiteral("kb"), QStringLiteral("mb")});
    Twips::place(cboSUnit, 2940, 1320, 735, 300);
    return page;
}

QWidget *Form1::createDatePage(QWidget *parent)
{
    // Unlike the other pages, this one sits at 120 twips from the left and top.
    QWidget *page = createPage(parent, 3, 120, 120, 4455);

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

void Form1::TabStrip1_Click()
{
    const qint32 tabCount = TabStrip1->count();
    // The current index plus 1, so a strip with no current tab gives 0 and hides every page;
    // choosing the third tab gives 3, and only TabPic[2] shows.
    const int selected = TabStrip1->currentIndex() + 1;
    for (idx = 0; idx < tabCount; ++idx)
        TabPic[idx]->setVisible(idx == selected - 1);
}

void Form1::txtSearch_Change()
{
    filList->setPattern(txtSearch->text());
}

void Form1::txtSearch_GotFocus()
{
    txtSearch->selectAll();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus arriving at the Named box is handled here; every event, this one included, still
    // goes on to the base class.
    if (watched == txtSearch && event->type() == QEvent::FocusIn) {
        txtSearch_GotFocus();
        // A click places the caret after the focus arrives: select again
        // once the click has been handled, so typing still replaces all.
        QTimer::singleShot(0, txtSearch, &QLineEdit::selectAll);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::cmdBrowse_Click()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select folder..."));
    // A cancelled dialog gives an empty path, and the Look in box keeps its text.
    if (!folder.isEmpty())
        txtDrive->setCurrentText(folder);
}

namespace {

// The fewest digits that read back as the same value; plain digits below
// 10^15, an exponent from there on.
QString shortestDecimal(double value)
{
    // For example, 12.5 gives "12.5", while 999999999999999 + 1 reaches 1e15 and is written as
    // "1e+15".
    const char format = std::abs(value) < 1e15 ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

} // namespace

void Form1::UpDown1_UpClick()
{
    // Writes back only the leading number plus one, so any text after the number is dropped; "7.5"
    // becomes "8.5".
    txtMlen->setText(shortestDecimal(readLeadingNumber(txtMlen->text()) + 1));
}

void Form1::UpDown1_DownClick()
{
    // A step below zero changes nothing: "0.5" would give -0.5, so the field keeps "0.5".
    const double lowered = readLeadingNumber(txtMlen->text()) - 1;
    if (lowered >= 0)
        txtMlen->setText(shortestDecimal(lowered));
}
