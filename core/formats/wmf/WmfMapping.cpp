#include "core/formats/wmf/WmfMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Extents stay within what 16-bit records can reach by scaling, so that
// no scale overflows.
constexpr qreal maxExtent = 1 << 24;

// Pixels per unit of the mapping modes of a fixed size.
qreal fixedScale(WmfMapping::Mode mode)
{
    switch (mode) {
    case WmfMapping::Mode::LoMetric:
        return wmfPixelsPerInch / 254;
    case WmfMapping::Mode::HiMetric:
        return wmfPixelsPerInch / 2540;
    case WmfMapping::Mode::LoEnglish:
        return wmfPixelsPerInch / 100;
    case WmfMapping::Mode::HiEnglish:
        return wmfPixelsPerInch / 1000;
    case WmfMapping::Mode::Twips:
        return wmfPixelsPerInch / 1440;
    default:
        return 1;
    }
}

bool isUsableExtent(QSizeF extent)
{
    return extent.width() != 0 && extent.height() != 0 && std::abs(extent.width()) <= maxExtent
        && std::abs(extent.height()) <= maxExtent;
}

// An extent scaled as the records ask, or nothing when a denominator is 0
// or the result is not usable.
std::optional<QSizeF> scaledExtent(QSizeF extent, int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    if (xDenominator == 0 || yDenominator == 0)
        return std::nullopt;
    const QSizeF scaled(std::trunc(extent.width() * xNumerator / xDenominator),
                        std::trunc(extent.height() * yNumerator / yDenominator));
    if (!isUsableExtent(scaled))
        return std::nullopt;
    return scaled;
}

// The smaller of the two magnitudes, with the sign of `value`.
qreal isotropic(qreal value, qreal other)
{
    return std::copysign(std::min(std::abs(value), std::abs(other)), value);
}

} // namespace

WmfMapping::WmfMapping(Mode mode, QPointF windowOrigin, QSizeF windowExtent, QSizeF viewportExtent,
                       QPointF pictureScale)
    : mode_(mode)
    , windowOrigin_(windowOrigin)
    , windowExtent_(windowExtent)
    , viewportExtent_(viewportExtent)
    , pictureScale_(pictureScale)
{
    update();
}

void WmfMapping::setMode(int mode)
{
    if (mode < int(Mode::Text) || mode > int(Mode::Anisotropic))
        return;
    mode_ = Mode(mode);
    update();
}

void WmfMapping::setWindowOrigin(QPointF origin)
{
    windowOrigin_ = origin;
    update();
}

void WmfMapping::offsetWindowOrigin(QPointF offset)
{
    setWindowOrigin(windowOrigin_ + offset);
}

void WmfMapping::setWindowExtent(QSizeF extent)
{
    if (!isUsableExtent(extent))
        return;
    windowExtent_ = extent;
    update();
}

void WmfMapping::scaleWindowExtent(int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    if (const auto extent = scaledExtent(windowExtent_, xNumerator, xDenominator, yNumerator, yDenominator))
        setWindowExtent(*extent);
}

void WmfMapping::setViewportOrigin(QPointF origin)
{
    viewportOrigin_ = origin;
    update();
}

void WmfMapping::offsetViewportOrigin(QPointF offset)
{
    setViewportOrigin(viewportOrigin_ + offset);
}

void WmfMapping::setViewportExtent(QSizeF extent)
{
    if (!isUsableExtent(extent))
        return;
    viewportExtent_ = extent;
    update();
}

void WmfMapping::scaleViewportExtent(int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    if (const auto extent = scaledExtent(viewportExtent_, xNumerator, xDenominator, yNumerator, yDenominator))
        setViewportExtent(*extent);
}

void WmfMapping::update()
{
    qreal xScale = 1;
    qreal yScale = 1;
    switch (mode_) {
    case Mode::Text:
        break;
    case Mode::Isotropic:
    case Mode::Anisotropic:
        xScale = viewportExtent_.width() / windowExtent_.width();
        yScale = viewportExtent_.height() / windowExtent_.height();
        if (mode_ == Mode::Isotropic) {
            const qreal x = xScale;
            xScale = isotropic(xScale, yScale);
            yScale = isotropic(yScale, x);
        }
        break;
    default: // the fixed sizes, y up
        xScale = fixedScale(mode_);
        yScale = -xScale;
    }
    xScale_ = xScale * pictureScale_.x();
    yScale_ = yScale * pictureScale_.y();
    xOffset_ = (viewportOrigin_.x() - windowOrigin_.x() * xScale) * pictureScale_.x();
    yOffset_ = (viewportOrigin_.y() - windowOrigin_.y() * yScale) * pictureScale_.y();
}
