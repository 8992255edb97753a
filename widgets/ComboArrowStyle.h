#pragma once

#include <QProxyStyle>

// The application's style with a combo box's drop-down button no wider
// than a scroll bar, as on the desktop the windows were designed for: a
// box of the designed width then keeps room for its longest entry.
class ComboArrowStyle : public QProxyStyle {
    Q_OBJECT
public:
    // `owner` keeps the style; the boxes it is set on must not outlive it.
    explicit ComboArrowStyle(QObject *owner);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override;
};
