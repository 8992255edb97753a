/*
 * Makes the two arrow buttons, forwards their clicks as UpClick and DownClick, and stacks them in
 * resizeEvent.
 */
#include "widgets/UpDown.h"

#include <QToolButton>

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , up_(new QToolButton(this))
    , down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {up_, down_}) {
        // Held down, a button keeps emitting clicked, and each click re-emits the signal; without
        // focus, a click leaves focus where it was.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::UpClick);
    connect(down_, &QToolButton::clicked, this, &UpDown::DownClick);
}

void UpDown::resizeEvent(QResizeEvent *)
{
    // An odd height gives the extra pixel to the down button: 21 splits into 10 and 11.
    const int upperHalf = height() / 2;
    up_->setGeometry(0, 0, width(), upperHalf);
    down_->setGeometry(0, upperHalf, width(), height() - upperHalf);
}
