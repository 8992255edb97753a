#pragma once

#include <QPointF>
#include <QSizeF>

// Pictures show at this many pixels an inch, as on the screens metafiles
// were made for.
constexpr qreal wmfPixelsPerInch = 96;

// The device a metafile is played on, as far as the mapping needs it: how
// many of its units make an inch, which the mapping modes of a fixed size
// are measured against, and how its units become the picture's pixels.
struct WmfDevice {
    qreal unitsPerInch = wmfPixelsPerInch;
    QPointF pictureOrigin;          // the device point at the picture's top-left corner
    QPointF pixelsPerUnit = {1, 1}; // of the picture, along each axis
};

// How a metafile's logical coordinates become the picture's pixels: the
// mapping mode maps the window onto the viewport, which lies on the device,
// and the device is shown on the picture. Like a device context, the modes
// of a fixed size and the text mode set both extents, which the records
// can change only in the two modes that leave them free.
class WmfMapping {
public:
    enum class Mode {
        Text = 1,   // a logical unit is a device unit, y down
        LoMetric,   // 0.1 mm, y up
        HiMetric,   // 0.01 mm
        LoEnglish,  // 0.01 inch
        HiEnglish,  // 0.001 inch
        Twips,      // 1/1440 inch
        Isotropic,  // window to viewport, the same scale on both axes
        Anisotropic // window to viewport
    };

    // As a player sets the device context up before the records change
    // it: the anisotropic mode, the window on the viewport at the device's
    // origin.
    WmfMapping(const WmfDevice &device, QPointF windowOrigin, QSizeF windowExtent, QSizeF viewportExtent);

    // Values outside the enumeration are ignored.
    void setMode(int mode);
    void setWindowOrigin(QPointF origin);
    void offsetWindowOrigin(QPointF offset);
    void setWindowExtent(QSizeF extent);
    void scaleWindowExtent(int xNumerator, int xDenominator, int yNumerator, int yDenominator);
    void setViewportOrigin(QPointF origin);
    void offsetViewportOrigin(QPointF offset);
    void setViewportExtent(QSizeF extent);
    void scaleViewportExtent(int xNumerator, int xDenominator, int yNumerator, int yDenominator);

    // The picture's pixel at a logical point.
    QPointF toDevice(QPointF logical) const
    {
        return {logical.x() * xScale_ + xOffset_, logical.y() * yScale_ + yOffset_};
    }
    // Pixels per logical unit along each axis; negative where the axis is
    // turned around.
    qreal xScale() const { return xScale_; }
    qreal yScale() const { return yScale_; }

private:
    bool extentsFree() const { return mode_ == Mode::Isotropic || mode_ == Mode::Anisotropic; }
    void update();

    WmfDevice device_;
    Mode mode_ = Mode::Anisotropic;
    QPointF windowOrigin_;
    QSizeF windowExtent_;
    QPointF viewportOrigin_;
    QSizeF viewportExtent_;
    qreal xScale_ = 1;
    qreal yScale_ = 1;
    qreal xOffset_ = 0;
    qreal yOffset_ = 0;
};
