#pragma once

// Pictures as the program's picture loader draws them, and what the tests
// look for in them.
#include "WmfWriter.h"
#include "core/formats/wmf/WmfPicture.h"

#include <QImage>
#include <QRect>

// The picture as the program's picture loader draws it.
inline QImage render(const QByteArray &file)
{
    const auto picture = WmfPicture::read(file);
    return picture ? picture->drawnOnWhite(picture->size()) : QImage();
}

inline QRgb pixelAt(const QImage &image, QPoint point)
{
    return image.pixel(point) | 0xFF000000;
}

// The smallest rectangle holding every pixel of `rgb`.
inline QRect boundsOf(const QImage &image, QRgb rgb)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixelAt(image, {x, y}) == rgb)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline int pixelsOf(const QImage &image, QRgb rgb, const QRect &area)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += pixelAt(image, {x, y}) == rgb;
    }
    return count;
}

inline int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    }
    return count;
}

inline bool paintedNear(const QImage &image, QPoint point, QRgb rgb)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (pixelAt(image, point + QPoint(dx, dy)) == rgb)
                return true;
        }
    }
    return false;
}

// Whether some line of `rgb` runs at least eight pixels along `step` in the
// middle of the image.
inline bool hasLineAlong(const QImage &image, QPoint step, QRgb rgb)
{
    for (int y = 40; y < 60; ++y) {
        for (int x = 40; x < 60; ++x) {
            bool line = true;
            for (int k = 0; k < 8 && line; ++k)
                line = pixelAt(image, QPoint(x, y) + k * step) == rgb;
            if (line)
                return true;
        }
    }
    return false;
}

inline int rightmostInk(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        if (darkPixels(image, QRect(x, 0, 1, image.height())) > 0)
            return x;
    }
    return -1;
}
