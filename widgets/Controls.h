#pragma once

#include <QFont>
#include <QString>

// Small helpers for building the window's controls as designed.
namespace Controls {

// A font requested by name; the system's substitute applies when it is
// not installed.
inline QFont fontNamed(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

// Gives a control its designed name, which is also how tests and
// assistive technology find it.
template <typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace Controls
