#include "widgets/PictureBox.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// One step of an arrow of the scroll bars, in pixels.
constexpr int pictureScrollStep = 20;

QAccessibleInterface *accessiblePicture(const QString &className, QObject *object)
{
    if (className == QLatin1String(PictureBox::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    static const bool accessible = (QAccessible::installFactory(&accessiblePicture), true);
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    // Around a small picture, the window's own colour, as a plain label shows.
    viewport()->setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(pictureScrollStep);
    verticalScrollBar()->setSingleStep(pictureScrollStep);
}

void PictureBox::setPixmap(const QPixmap &pixmap)
{
    pixmap_ = pixmap;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    fitScrollBars();
    viewport()->update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.drawPixmap(-horizontalScrollBar()->value(), -verticalScrollBar()->value(), pixmap_);
}

// Called for the viewport too, also when a bar coming or going changes its
// size.
void PictureBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitScrollBars();
}

void PictureBox::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
}

void PictureBox::fitScrollBars()
{
    const QSize shown = viewport()->size();
    const QSize picture = pixmap_.deviceIndependentSize().toSize();
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setRange(0, std::max(0, picture.width() - shown.width()));
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setRange(0, std::max(0, picture.height() - shown.height()));
}
