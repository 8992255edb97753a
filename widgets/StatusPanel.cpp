#include "widgets/StatusPanel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int textMargin = 3;

} // namespace

StatusPanel::StatusPanel(QWidget *parent)
    : QWidget(parent)
{
    repaintTimer_.setSingleShot(true);
    repaintTimer_.setInterval(repaintIntervalMs);
    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void StatusPanel::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    setToolTip(text_);
    if (!repaintTimer_.isActive())
        repaintTimer_.start();
}

QSize StatusPanel::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 12, fontMetrics().height() + 2 * textMargin};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {2 * textMargin, sizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::StyledPanel;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = 1;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
    const QRect textArea = rect().adjusted(textMargin, 0, -textMargin, 0);
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideMiddle, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
