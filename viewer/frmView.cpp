#include "viewer/frmView.h"

#include "mainwindow/Search1.h"
#include "widgets/Controls.h"
#include "widgets/FindBar.h"
#include "widgets/PictureBox.h"
#include "widgets/RichTextBox.h"
#include "widgets/Twips.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using Controls::fontNamed;
using Controls::named;

namespace Search1 {

QPointer<frmView> lastViewer;

} // namespace Search1

namespace {

constexpr int designLeft = 2088;
constexpr int designTop = 1656;
constexpr int designWidth = 5772;
constexpr int designHeight = 4452;
constexpr int areaTop = 120;

const QString textFont = QStringLiteral("Tahoma");
const QString fixedWidthFont = QStringLiteral("Courier");

// Assistive technology reads the viewer as a window of its own (a frame),
// named by its caption.
QAccessibleInterface *accessibleViewer(const QString &className, QObject *object)
{
    if (className == QLatin1String(frmView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

frmView::frmView()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(QStringLiteral("File Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window without owner would not keep the program running on its
    // own; a viewer does, after the main window has gone.
    setAttribute(Qt::WA_QuitOnClose);
    static const bool accessible = (QAccessible::installFactory(&accessibleViewer), true);
    Q_UNUSED(accessible);

    Check1 = createToggleBox(QStringLiteral("Check1"), 0, 135, QStringLiteral("Always on top"));
    Check2 = createToggleBox(QStringLiteral("Check2"), 180, 135, QStringLiteral("Sets WordWrap On/Off"));
    Check3 = createToggleBox(QStringLiteral("Check3"), 360, 132, QStringLiteral("Fixed-width font"));
    connect(Check1, &QPushButton::clicked, this, &frmView::Check1_Click);
    connect(Check2, &QPushButton::clicked, this, &frmView::Check2_Click);
    connect(Check3, &QPushButton::clicked, this, &frmView::Check3_Click);

    RichTextBox1 = named(new RichTextBox(this), QStringLiteral("RichTextBox1"));
    RichTextBox1->setFont(fontNamed(textFont, 8.4));
    RichTextBox1->setAccessibleName(tr("File text"));
    Twips::place(RichTextBox1, 0, areaTop, 5715, 4215);
    connect(RichTextBox1, &RichTextBox::OLEDragDrop, this, &frmView::RichTextBox1_OLEDragDrop);

    Picture1 = named(new PictureBox(this), QStringLiteral("Picture1"));
    Picture1->setAccessibleName(tr("Picture"));
    Twips::place(Picture1, 0, areaTop, 4512, 3312);
    Picture1->hide();

    move(Twips::toPixelsX(this, designLeft), Twips::toPixelsY(this, designTop));
    resize(Twips::toPixelsX(this, designWidth), Twips::toPixelsY(this, designHeight));
    // Key preview: every key of the window passes here first.
    qApp->installEventFilter(this);
    Form_Load();
}

QPushButton *frmView::createToggleBox(const QString &name, int left, int width, const QString &tooltip)
{
    auto *box = named(new QPushButton(this), name);
    box->setCheckable(true);
    box->setToolTip(tooltip);
    box->setAccessibleName(tooltip);
    Twips::place(box, left, 0, width, 135);
    return box;
}

void frmView::Form_Load()
{
    Search1::lastViewer = this;
}

void frmView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The designed size is the outer one, frame and title bar included; the
// frame is known once the window is shown.
void frmView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (frameTakenIntoAccount_)
        return;
    frameTakenIntoAccount_ = true;
    resize(size() - (frameGeometry().size() - size()));
}

// The areas follow the window's outer size; a size that would be negative
// is skipped and the area keeps its size in that dimension.
void frmView::Form_Resize()
{
    const QSize outer = frameGeometry().size();
    const int textHeight = Twips::fromPixelsY(this, outer.height()) - 450;
    const int textWidth = Twips::fromPixelsX(this, outer.width()) - 100;
    QSize area = RichTextBox1->size();
    if (textHeight >= 0)
        area.setHeight(Twips::toPixelsY(this, textHeight));
    if (textWidth >= 0)
        area.setWidth(Twips::toPixelsX(this, textWidth));
    RichTextBox1->resize(area);
    Picture1->resize(area);
}

bool frmView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && key->key() == Qt::Key_Escape && !FindBar::takesEscape(watched)) {
            Form_KeyUp(key->key());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmView::Form_KeyUp(int KeyCode)
{
    if (KeyCode == Qt::Key_Escape)
        close();
}

// Stays above every ordinary window while ticked; where the window stands
// and its size do not change.
void frmView::Check1_Click()
{
    const QRect placement = geometry();
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, Check1->isChecked());
    setGeometry(placement);
    if (shown)
        show();
}

// Ticked, lines wrap at a fixed distance: the area's width when ticked, less
// 400 twips; cleared, they wrap at the area's edge and follow its width.
// The text is not read again: the new margin applies to what is shown.
void frmView::Check2_Click()
{
    const int margin = Check2->isChecked() ? Twips::fromPixelsX(this, RichTextBox1->width()) - 400 : 0;
    RichTextBox1->setRightMargin(margin);
}

void frmView::Check3_Click()
{
    RichTextBox1->setFontName(Check3->isChecked() ? fixedWidthFont : textFont);
}

// Only the first file of a drop is shown; the caption keeps naming the file
// the window was opened for.
void frmView::RichTextBox1_OLEDragDrop(const QStringList &files)
{
    if (!files.isEmpty())
        RichTextBox1->setFilename(files.first());
}
