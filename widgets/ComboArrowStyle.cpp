/*
 * Narrows a combo box's drop-down arrow to the width of a scroll bar and gives the freed width to
 * the edit field. The arrow is placed on whichever side the box's text direction puts it.
 */
#include "widgets/ComboArrowStyle.h"

#include <QStyleOption>

#include <algorithm>

ComboArrowStyle::ComboArrowStyle(QObject *owner)
{
    setParent(owner);
}

QRect ComboArrowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                                      const QWidget *widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    // Other controls and other combo parts keep the base style's rect.
    if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
        return rect;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    // spare is how much wider the style's arrow is than a scroll bar, never below 0. For example,
    // an arrow of 24 against a scroll bar of 16 gives 8.
    const int spare = std::max(0, arrow.width() - pixelMetric(PM_ScrollBarExtent, option, widget));
    const bool arrowOnRight = option->direction != Qt::RightToLeft;
    if (part == SC_ComboBoxArrow)
        return arrowOnRight ? rect.adjusted(spare, 0, 0, 0) : rect.adjusted(0, 0, -spare, 0);
    return arrowOnRight ? rect.adjusted(0, 0, spare, 0) : rect.adjusted(-spare, 0, 0, 0);
}
