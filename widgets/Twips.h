#pragma once

#include <QRect>
#include <QWidget>

// Measures of the window are designed in twips, 1/1440 inch; the screen's
// logical DPI turns them into pixels.
namespace Twips {

inline int toPixelsX(const QWidget *widget, int twips)
{
    return (twips * widget->logicalDpiX() + 720) / 1440;
}

inline int toPixelsY(const QWidget *widget, int twips)
{
    return (twips * widget->logicalDpiY() + 720) / 1440;
}

inline int fromPixelsX(const QWidget *widget, int pixels)
{
    return pixels * 1440 / widget->logicalDpiX();
}

inline int fromPixelsY(const QWidget *widget, int pixels)
{
    return pixels * 1440 / widget->logicalDpiY();
}

// Places a child widget at a designed position and size, in twips.
inline void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(toPixelsX(widget, left), toPixelsY(widget, top), toPixelsX(widget, width),
                        toPixelsY(widget, height));
}

} // namespace Twips
