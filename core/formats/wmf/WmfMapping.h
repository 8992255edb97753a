#pragma once

#include <QPointF>
#include <QSizeF>

// Pictures show at this many pixels an inch, as on the screens metafiles
// were made for.
constexpr qreal wmfPixelsPerInch = 96;

// How a metafile's logical coordinates become the picture's pixels: the
// mapping mode with its window and viewport, then the picture's own scale
// (which shrinks pictures larger than the size cap). Viewport coordinates
// are pixels of the picture at its natural size.
class WmfMapping {
public:
    enum class Mode {
        Text = 1,   // a logical unit is a pixel, y down
        LoMetric,   // 0.1 mm, y up
        HiMetric,   // 0.01 mm
        LoEnglish,  // 0.01 inch
        HiEnglish,  // 0.001 inch
        Twips,      // 1/1440 inch
        Isotropic,  // window to viewport, the same scale on both axes
        Anisotropic // window to viewport
    };

    WmfMapping(Mode mode, QPointF windowOrigin, QSizeF windowExtent, QSizeF viewportExtent, QPointF pictureScale);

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

    QPointF toDevice(QPointF logical) const
    {
        return {logical.x() * xScale_ + xOffset_, logical.y() * yScale_ + yOffset_};
    }
    // Pixels per logical unit along each axis; negative where the axis is
    // turned around.
    qreal xScale() const { return xScale_; }
    qreal yScale() const { return yScale_; }

private:
    void update();

    Mode mode_;
    QPointF windowOrigin_;
    QSizeF windowExtent_;
    QPointF viewportOrigin_;
    QSizeF viewportExtent_;
    QPointF pictureScale_;
    qreal xScale_ = 1;
    qreal yScale_ = 1;
    qreal xOffset_ = 0;
    qreal yOffset_ = 0;
};
