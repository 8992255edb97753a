/*
 * Draws one sunken status-bar panel whose text is elided in the middle. setText stores at once,
 * while a single-shot timer batches the tooltip, accessible text and repaint.
 */
#include "widgets/StatusPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int panelMargin = 3;

} // namespace

StatusPanel::StatusPanel(QWidget *parent)
    : QWidget(parent)
{
    // Single-shot and never restarted while running: changes at 0, 40 and 90 ms are shown once, at
    // 100 ms, with the latest text.
    repaintTimer_.setSingleShot(true);
    repaintTimer_.setInterval(repaintIntervalMs);
    connect(&repaintTimer_, &QTimer::timeout, this, &StatusPanel::showText);
}

void StatusPanel::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    if (!repaintTimer_.isActive())
        repaintTimer_.start();
}

void StatusPanel::showText()
{
    setToolTip(text_);
    setAccessibleName(text_);
    setAccessibleDescription(text_);
    update();
}

void StatusPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left release still inside the panel counts, so dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

QSize StatusPanel::sizeHint() const
{
    // Depends only on the font, never on the text, so new text never changes the hint.
    return {fontMetrics().averageCharWidth() * 12, fontMetrics().height() + 2 * panelMargin};
}

QSize StatusPanel::minimumSizeHint() const
{
    // Only the margins are required, so the panel can shrink and the text is elided to fit.
    return {2 * panelMargin, sizeHint().height()};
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
    const QRect textArea = rect().adjusted(panelMargin, 0, -panelMargin, 0);
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideMiddle, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
