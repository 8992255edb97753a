/*
 * Builds the about dialog from code: three overlaid pages switched by a tab strip, a row of
 * buttons, and a credits panel whose labels rise step by step. The constructor creates the pages
 * and buttons, sizes the window from twip measures, then Form_Load fills the status fields and the
 * tester list from the given ProgramFacts and starts Timer2. Each tick moves the credits labels
 * until the title reaches the top. Each credits label keeps its exact top in twips as a dynamic
 * property, and moveUp steps from that value rather than from the pixel position. Close, Esc and
 * the tester menu all run through Commandbtn_Click or the menu slots, which hand addresses to
 * Search1::openAddress.
 */
#include "about/frmAbout.h"

#include "about/Author.h"
#include "about/TesterList.h"
#include "mainwindow/Search1.h"
#include "widgets/Controls.h"
#include "widgets/ImageList.h"
#include "widgets/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

using Controls::fontNamed;
using Controls::named;

namespace {

// The outer window size in twips; showEvent later takes the frame off these once the frame is
// known.
constexpr int designWidth = 6480;
constexpr int designHeight = 4728;
// The buttons end here; the window is never shorter inside.
constexpr int lowestContent = 4200 + 495 + 120;
// Twips each credits label rises per Timer2 tick; the title starts at 1320, which is exactly 22 of
// these steps.
constexpr int creditsStep = 60;

// Name of the dynamic property where createCreditsLabel and moveUp keep each credits label's top
// in twips.
const QString topProperty = QStringLiteral("Top");

// The tester row's picture: a small figure, dark blue on nothing.
QPixmap testerIcon()
{
    QPixmap icon(13, 14);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawEllipse(QRectF(3.5, 0.5, 6, 6));
    painter.drawRoundedRect(QRectF(1.5, 7.5, 10, 6), 3, 3);
    return icon;
}

} // namespace

// Pages and buttons must exist before Form_Load fills them; the fixed size set here is the
// design's outer size until showEvent corrects it for the frame.
frmAbout::frmAbout(QWidget *owner, const ProgramFacts &facts)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About / Info"));
    setModal(true);
    createPages();
    createButtons();
    resize(Twips::toPixelsX(this, designWidth), Twips::toPixelsY(this, designHeight));
    setFixedSize(size());
    Form_Load(facts);
}

void frmAbout::createPages()
{
    // The tab widget's own pages stay empty; the real pages are siblings laid over it, shown and
    // hidden by TabStrip1_Click.
    TabStrip1 = named(new QTabWidget(this), QStringLiteral("TabStrip1"));
    Twips::place(TabStrip1, 119, 120, 6252, 3972);
    const QString captions[] = {QStringLiteral("&About"), QStringLiteral("&Status/Info"), QStringLiteral("&Helpers")};
    for (const QString &caption : captions)
        TabStrip1->addTab(new QWidget(TabStrip1), caption);
    TabStrip1->setTabToolTip(0, QStringLiteral("About"));
    TabStrip1->setTabToolTip(1, QStringLiteral("Current status and information"));
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmAbout::TabStrip1_Click);

    // Twip rectangles for pages 1 to 3. many_pic is indexed from 1, so element 0 stays null and
    // places[page - 1] belongs to each page.
    const QRect places[] = {{540, 540, 5412, 3312}, {420, 600, 5535, 3072}, {360, 540, 5832, 3372}};
    for (int page = 1; page <= 3; ++page) {
        many_pic[page] = named(new QWidget(this), QStringLiteral("many_pic(%1)").arg(page));
        const QRect &place = places[page - 1];
        Twips::place(many_pic[page], place.x(), place.y(), place.width(), place.height());
        // Only the About page starts visible, matching the tab strip's first tab.
        many_pic[page]->setVisible(page == 1);
    }
    createCredits(many_pic[1]);
    createStatusInfo(many_pic[2]);
    createHelpers(many_pic[3]);
}

void frmAbout::createCredits(QWidget *page)
{
    Picture3 = named(new QWidget(page), QStringLiteral("Picture3"));
    Twips::place(Picture3, 1140, 300, 3912, 2415);
    QFont title = fontNamed(QStringLiteral("Times New Roman"), 23.4);
    title.setBold(true);
    title.setItalic(true);
    QFont byLine = fontNamed(QStringLiteral("Tahoma"), 15);
    byLine.setBold(true);
    byLine.setItalic(true);
    const QFont contact = fontNamed(QStringLiteral("Tahoma"), 8.4);
    Label7 = createCreditsLabel(QStringLiteral("Label7"), QStringLiteral("Tarn Finder v3.0"), QColor(0, 0, 192), title,
                                60, 1320, 3612, 492);
    Label8 = createCreditsLabel(QStringLiteral("Label8"), QStringLiteral("By ") + Author::name, QColor(0, 0, 255),
                                byLine, 240, 2040, 2895, 375);
    // Label9 and Label10 start empty; Form_Load gives them the address, phone and mail.
    Label9 = createCreditsLabel(QStringLiteral("Label9"), QString(), QColor(255, 0, 0), contact, 240, 2280, 2295, 735);
    Label10 =
        createCreditsLabel(QStringLiteral("Label10"), QString(), QColor(255, 0, 0), contact, 240, 2320, 2295, 500);

    Timer2 = named(new QTimer(this), QStringLiteral("Timer2"));
    // At 50 ms a tick, the title's 22 steps take about 1.1 seconds; the timer is started at the
    // end of Form_Load.
    Timer2->setInterval(50);
    connect(Timer2, &QTimer::timeout, this, &frmAbout::Timer2_Timer);
}

QLabel *frmAbout::createCreditsLabel(const QString &name, const QString &text, QColor colour, const QFont &font,
                                     int left, int top, int width, int height)
{
    auto *label = named(new QLabel(text, Picture3), name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::place(label, left, top, width, height);
    // The top is kept in twips beside the pixel position, so repeated 60-twip steps do not add up
    // pixel rounding.
    label->setProperty(topProperty.toLatin1().constData(), top);
    // Each credits label stays hidden until its first moveUp shows it.
    label->hide();
    return label;
}

void frmAbout::createStatusInfo(QWidget *page)
{
    // Each row ties a caption to a line edit, and row.box names the member that receives the new
    // box.
    struct Row {
        int top;
        const char *caption;
        int captionLeft;
        QLineEdit **box;
        const char *name;
    };
    const Row rows[] = {
        {240, "Application Name:", 840, &Text1, "Text1"},      {720, "Application Version:", 720, &Text6, "Text6"},
        {1200, "Application Exe Name:", 540, &Text2, "Text2"}, {1680, "Application Directory:", 600, &Text3, "Text3"},
        {2160, "Legal Copyright:", 1020, &Text4, "Text4"},     {2640, "Other Instance running:", 360, &Text5, "Text5"},
    };
    for (const Row &row : rows) {
        auto *caption = new QLabel(QString::fromLatin1(row.caption), page);
        caption->setFont(fontNamed(QStringLiteral("Tahoma"), 9.6));
        caption->adjustSize();
        caption->move(Twips::toPixelsX(caption, row.captionLeft), Twips::toPixelsY(caption, row.top));
        auto *box = named(new QLineEdit(page), QString::fromLatin1(row.name));
        // Read-only: Form_Load writes the values, and the user can only select them.
        box->setReadOnly(true);
        box->setFont(fontNamed(QStringLiteral("Tahoma"), 8.4));
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, QColor(0, 0, 255));
        box->setPalette(palette);
        Twips::place(box, 2700, row.top, 2655, 285);
        caption->setBuddy(box);
        *row.box = box;
    }
}

void frmAbout::createHelpers(QWidget *page)
{
    Label11 = named(new QLabel(QStringLiteral("Following are people who tested this software, and mailed me comments, "
                                              "suggestions and bug reports:"),
                               page),
                    QStringLiteral("Label11"));
    Label11->setFont(fontNamed(QStringLiteral("Tahoma"), 8.4));
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::place(Label11, 60, 180, 5592, 432);

    ListView1 = named(new TesterList(page), QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Right-Click for menus"));
    Twips::place(ListView1, 60, 720, 5652, 2472);
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Email"), QStringLiteral("Web")});
    // Widths in hundredths of a millimetre: 2540 make an inch, so at 96 dpi 2540 gives 96 pixels
    // and 3246 gives 122.7, plus 0.5 and truncated, 123.
    const int widthsHmm[] = {2540, 2540, 3246};
    for (int column = 0; column < 3; ++column)
        ListView1->setColumnWidth(column, int(widthsHmm[column] / 2540.0 * ListView1->logicalDpiX() + 0.5));
    connect(ListView1, &TesterList::ColumnClick, this, &frmAbout::ListView1_ColumnClick);
    connect(ListView1, &TesterList::MouseUp, this, &frmAbout::ListView1_MouseUp);

    // Picture1 is never shown; it only carries testerIcon's pixmap to ImageList1 in Form_Load.
    Picture1 = named(new QLabel(this), QStringLiteral("Picture1"));
    Picture1->setPixmap(testerIcon());
    Picture1->hide();
    ImageList1 = named(new ImageList(this), QStringLiteral("ImageList1"));

    // The menu pops up from ListView1_MouseUp and acts on the row selected at that moment.
    mnuTesters = named(new QMenu(QStringLiteral("Testers"), this), QStringLiteral("mnuTesters"));
    mnuEmail = named(mnuTesters->addAction(QStringLiteral("&Email")), QStringLiteral("mnuEmail"));
    mnuWeb = named(mnuTesters->addAction(QStringLiteral("&Web")), QStringLiteral("mnuWeb"));
    connect(mnuEmail, &QAction::triggered, this, &frmAbout::mnuEmail_Click);
    connect(mnuWeb, &QAction::triggered, this, &frmAbout::mnuWeb_Click);
}

void frmAbout::createButtons()
{
    struct Button {
        int index;
        const char *caption;
        int left;
        int width;
        const char *tooltip;
    };
    // index is both the Commandbtn slot and the value Commandbtn_Click switches on, so Close is 0
    // though created last.
    const Button buttons[] = {{1, "&Email me", 120, 1335, "Opens new email dialog"},
                              {2, "&Web site", 1560, 1335, "Jump to my web site"},
                              {0, "&Close", 4919, 1455, "Closes the window"}};
    for (const Button &button : buttons) {
        auto *push = named(new QPushButton(QString::fromLatin1(button.caption), this),
                           QStringLiteral("Commandbtn(%1)").arg(button.index));
        push->setFont(fontNamed(QStringLiteral("Tahoma"), 8.4));
        push->setToolTip(QString::fromLatin1(button.tooltip));
        // With auto-default off, a focused button does not become the dialog's default, so Enter
        // does not press it.
        push->setAutoDefault(false);
        // All three share top 4200 and height 495, the figures lowestContent adds up.
        Twips::place(push, button.left, 4200, button.width, 495);
        // The index is captured by value, so each button passes its own.
        connect(push, &QPushButton::clicked, this, [this, index = button.index] { Commandbtn_Click(index); });
        Commandbtn[button.index] = push;
    }
}

void frmAbout::Form_Load(const ProgramFacts &facts)
{
    ListView1->setMouseTracking(true);
    ImageList1->add(Picture1->pixmap());
    Label9->setText(Author::postalAddress.join(QStringLiteral("\r\n")));
    // The two lines are joined by a carriage return alone, which Qt's text
    // layout does not take for a line break: a line feed shows them as two.
    Label10->setText(Author::telephone + u'\n' + Author::mail);
    // Centres on the whole screen geometry, not only its available area.
    const QRect screenArea = screen()->geometry();
    move(screenArea.x() + (screenArea.width() - width()) / 2, screenArea.y() + (screenArea.height() - height()) / 2);
    Text1->setText(facts.title);
    Text2->setText(facts.fileName);
    Text3->setText(facts.folder);
    Text4->setText(facts.legalCopyright);
    Text6->setText(facts.version);
    Text5->setText(facts.anotherCopyRunning ? QStringLiteral("Affirmative") : QStringLiteral("Negative"));
    // The only row at load: the author, marked "(me)", with mail and web in columns 1 and 2, the
    // columns selectedTesterColumn reads.
    auto *row = new QTreeWidgetItem(ListView1, {Author::name + QStringLiteral(" (me)"), Author::mail, Author::web});
    row->setIcon(0, ImageList1->picture(1));
    Timer2->start();
}

// The designed size is the outer one; inside, the window keeps room for
// its buttons whatever the frame takes.
void frmAbout::showEvent(QShowEvent *event)
{
    // The frame's size is known only once the window is shown, so the resize is done here, and
    // sizedToFrame_ keeps it to the first showing.
    QDialog::showEvent(event);
    if (sizedToFrame_)
        return;
    sizedToFrame_ = true;
    // Outer minus inner size, in pixels.
    const QSize frame = frameGeometry().size() - size();
    // lowestContent (4815 twips) already exceeds designHeight (4728 twips), so the floor decides
    // the height, leaving room below the buttons.
    const int height =
        std::max(Twips::toPixelsY(this, designHeight) - frame.height(), Twips::toPixelsY(this, lowestContent));
    // The width has no floor: the frame's width is simply taken off the design width.
    setFixedSize(Twips::toPixelsX(this, designWidth) - frame.width(), height);
}

void frmAbout::TabStrip1_Click()
{
    // currentIndex counts from 0 and the pages from 1, so tab 0 shows many_pic[1]; with no tab,
    // index -1 hides all three.
    for (int page = 1; page <= 3; ++page)
        many_pic[page]->setVisible(page == TabStrip1->currentIndex() + 1);
}

int frmAbout::topOf(const QLabel *label)
{
    // A label never given the property reads as 0.
    return label->property(topProperty.toLatin1().constData()).toInt();
}

void frmAbout::moveUp(QLabel *label)
{
    label->setVisible(true);
    // Example: Label7 starts at 1320 and stands at 1260 after the first tick.
    const int top = topOf(label) - creditsStep;
    label->setProperty(topProperty.toLatin1().constData(), top);
    label->move(label->x(), Twips::toPixelsY(label, top));
}

// One step of the credits: the title rises, and each line below follows
// once the one above it has risen far enough; all stop when the title
// reaches the top.
void frmAbout::Timer2_Timer()
{
    // From the starting tops: Label7 is below 1680 at once, so Label8 moves from tick 1; Label8
    // falls from 2040 to 1680 on tick 6, starting Label9 then; Label9 reaches 1560 after 12 of its
    // steps, on tick 17, starting Label10; Label7 reaches 0 on tick 22.
    moveUp(Label7);
    if (topOf(Label7) <= 1680)
        moveUp(Label8);
    if (topOf(Label8) <= 1680)
        moveUp(Label9);
    if (topOf(Label9) <= 1560)
        moveUp(Label10);
    // The test is for equality, which holds because 1320 is a whole number of 60-twip steps.
    if (topOf(Label7) == 0)
        Timer2->stop();
}

void frmAbout::Commandbtn_Click(int Index)
{
    // 0 closes, 1 writes to the author, 2 opens the author's web site; any other index does
    // nothing.
    switch (Index) {
    case 0:
        // The base reject is called directly, since frmAbout::reject sends Esc back here and
        // calling it would loop.
        QDialog::reject();
        break;
    case 1:
        Search1::openAddress(QStringLiteral("mailto:") + Author::mail, this);
        break;
    case 2:
        Search1::openAddress(Author::web, this);
        break;
    default:
        break;
    }
}

// Esc presses Close.
void frmAbout::reject()
{
    Commandbtn_Click(0);
}

void frmAbout::ListView1_ColumnClick(int Index)
{
    // ColumnClick counts from 1 and sortItems from 0; each click sorts ascending, so a second
    // click does not reverse the order.
    ListView1->setSortKey(Index - 1);
}

void frmAbout::ListView1_MouseUp(int Button)
{
    // Button holds a Qt::MouseButton as an int; only the right button opens the menu.
    if (Button != Qt::RightButton)
        return;
    // Email is made the default action, shown emphasised; exec blocks until the menu closes.
    mnuTesters->setDefaultAction(mnuEmail);
    mnuTesters->exec(QCursor::pos());
}

QString frmAbout::selectedTesterColumn(int column) const
{
    // Only the first selected row is read; with none selected the result is an empty string.
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(column);
}

// With no row selected there is no address to write to.
void frmAbout::mnuEmail_Click()
{
    if (ListView1->selectedItems().isEmpty())
        return;
    // The selected row's mail, column 1, with a fixed subject appended.
    Search1::openAddress(
        QStringLiteral("mailto:") + selectedTesterColumn(1) + QStringLiteral("?subject=Email from Tarn Finder"), this);
}

void frmAbout::mnuWeb_Click()
{
    const QString web = selectedTesterColumn(2);
    // A blank or whitespace-only web column opens nothing.
    if (web.trimmed().isEmpty())
        return;
    Search1::openAddress(web, this);
}
