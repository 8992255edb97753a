/*
 * Keeps a device context's mapping as a mode, a window and a viewport. After every change it folds
 * them and the device into one scale and one offset per axis, which toDevice then applies. A
 * record that would make an extent zero, too large, or a change in a mode of a fixed size leaves
 * the mapping as it was.
 */
#include "core/formats/wmf/WmfMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Extents stay within what 16-bit records can reach by scaling, so that
// no scale overflows.
constexpr qreal maxExtent = 1 << 24;

// Logical units an inch of the mapping modes of a fixed size.
qreal unitsPerInch(WmfMapping::Mode mode)
{
    // Twips and the modes that leave the extents free fall to 1440; the text mode never asks, as
    // setMode sets its extents itself.
    switch (mode) {
    case WmfMapping::Mode::LoMetric:
        return 254;
    case WmfMapping::Mode::HiMetric:
        return 2540;
    case WmfMapping::Mode::LoEnglish:
        return 100;
    case WmfMapping::Mode::HiEnglish:
        return 1000;
    default:
        return 1440;
    }
}

bool isUsableExtent(QSizeF extent)
{
    // A zero extent is refused because update divides by the window's extent.
    return extent.width() != 0 && extent.height() != 0 && std::abs(extent.width()) <= maxExtent
        && std::abs(extent.height()) <= maxExtent;
}

// An extent scaled as the records ask, or nothing when a denominator is 0
// or the result is not usable.
std::optional<QSizeF> scaledExtent(QSizeF extent, int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    if (xDenominator == 0 || yDenominator == 0)
        return std::nullopt;
    // The scale truncates toward zero: an extent of 1000 scaled by 1/3 becomes 333, and 1 scaled
    // by 1/2 becomes 0, which is refused and keeps the old extent.
    const QSizeF scaled(std::trunc(extent.width() * xNumerator / xDenominator),
                        std::trunc(extent.height() * yNumerator / yDenominator));
    if (!isUsableExtent(scaled))
        return std::nullopt;
    return scaled;
}

// The smaller of the two magnitudes, with the sign of `value`.
qreal isotropic(qreal value, qreal other)
{
    // For example, isotropic(-2, 0.5) is -0.5 and isotropic(0.5, -2) is 0.5.
    return std::copysign(std::min(std::abs(value), std::abs(other)), value);
}

} // namespace

WmfMapping::WmfMapping(const WmfDevice &device, QPointF windowOrigin, QSizeF windowExtent, QSizeF viewportExtent)
    : device_(device)
    , windowOrigin_(windowOrigin)
    , windowExtent_(windowExtent)
    , viewportExtent_(viewportExtent)
{
    update();
}

void WmfMapping::setMode(int mode)
{
    // The mode comes as a word of a record; anything outside 1 to 8 keeps the current mode.
    if (mode < int(Mode::Text) || mode > int(Mode::Anisotropic))
        return;
    mode_ = Mode(mode);
    if (mode_ == Mode::Text) {
        // Extents of 1 by 1 make a logical unit one device unit, with y down because both are
        // positive.
        windowExtent_ = viewportExtent_ = QSizeF(1, 1);
    } else if (!extentsFree()) {
        const qreal units = unitsPerInch(mode_);
        windowExtent_ = QSizeF(units, units);
        // The negative viewport height turns y up: LoMetric on a 96-pixel device maps 254 units to
        // 96 pixels, so the scale is about 0.378 in x and -0.378 in y.
        viewportExtent_ = QSizeF(device_.unitsPerInch, -device_.unitsPerInch);
    }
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
    // A free mode is needed, so extent records played in a fixed mode are lost, not kept for
    // later.
    if (!extentsFree() || !isUsableExtent(extent))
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
    if (!extentsFree() || !isUsableExtent(extent))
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
    // The setters keep the window extent nonzero, so these divisions are defined as long as the
    // constructor gets nonzero extents.
    qreal xScale = viewportExtent_.width() / windowExtent_.width();
    qreal yScale = viewportExtent_.height() / windowExtent_.height();
    if (mode_ == Mode::Isotropic) {
        const qreal x = xScale;
        // The original xScale is kept in x because xScale is overwritten before the y scale needs
        // it; x 2 and y -0.5 both become a magnitude of 0.5 and keep their signs.
        xScale = isotropic(xScale, yScale);
        yScale = isotropic(yScale, x);
    }
    const QPointF scale = device_.pixelsPerUnit;
    xScale_ = xScale * scale.x();
    yScale_ = yScale * scale.y();
    // A device point is viewportOrigin + (logical - windowOrigin) * scale. Moving the picture's
    // origin to 0 and multiplying by pixels per unit gives this offset: a window origin of 100, a
    // scale of 2 and a picture origin of 0 give -200.
    xOffset_ = (viewportOrigin_.x() - windowOrigin_.x() * xScale - device_.pictureOrigin.x()) * scale.x();
    yOffset_ = (viewportOrigin_.y() - windowOrigin_.y() * yScale - device_.pictureOrigin.y()) * scale.y();
}
