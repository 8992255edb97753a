#pragma once

// How far a drawing is from a reference picture, pixel by pixel.
//
// Both are put on white and scaled, smoothly and to the same size: the
// smaller of the two, no side over maxComparedSide. A pixel differs when
// its colour is more than colourTolerance away (in any channel) from every
// pixel within one pixel of the same place in the other picture, in either
// direction: edges that anti-aliasing or rounding moved by a pixel do not
// count.
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace picturematch {

inline constexpr int maxComparedSide = 512;
inline constexpr int colourTolerance = 64;

struct Difference {
    double differing = 1.0;
    // The share of pixels that are not white, in each picture as compared.
    double oursInk = 0.0;
    double referenceInk = 0.0;
};

inline QImage onWhite(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

inline QSize comparedSize(QSize ours, QSize reference)
{
    const QSize smaller =
        qint64(ours.width()) * ours.height() <= qint64(reference.width()) * reference.height() ? ours : reference;
    if (smaller.width() <= maxComparedSide && smaller.height() <= maxComparedSide)
        return smaller;
    return smaller.scaled(maxComparedSide, maxComparedSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

inline bool close(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= colourTolerance && std::abs(qGreen(a) - qGreen(b)) <= colourTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= colourTolerance;
}

// Whether some pixel of `other` within one pixel of (x, y) is close to `colour`.
inline bool nearby(QRgb colour, const QImage &other, int x, int y)
{
    for (int row = std::max(0, y - 1); row <= std::min(other.height() - 1, y + 1); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(other.constScanLine(row));
        for (int column = std::max(0, x - 1); column <= std::min(other.width() - 1, x + 1); ++column) {
            if (close(colour, line[column]))
                return true;
        }
    }
    return false;
}

inline double inkOf(const QImage &image)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        ink += std::count_if(line, line + image.width(), [](QRgb pixel) { return !close(pixel, qRgb(255, 255, 255)); });
    }
    return double(ink) / double(qint64(image.width()) * image.height());
}

inline Difference compare(const QImage &ours, const QImage &reference)
{
    const QSize size = comparedSize(ours.size(), reference.size());
    const QImage a = onWhite(ours).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = onWhite(reference).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (!nearby(lineA[x], b, x, y) || !nearby(lineB[x], a, x, y))
                ++differing;
        }
    }
    return {double(differing) / double(qint64(size.width()) * size.height()), inkOf(a), inkOf(b)};
}

} // namespace picturematch
