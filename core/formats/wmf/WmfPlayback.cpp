#include "core/formats/wmf/WmfPlayback.h"

#include "core/formats/wmf/WmfPainterStyles.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any picture, and within what the painter's rasterizer takes.
constexpr qreal maxCoordinate = 1 << 23;
// Work, in pixels of a plain fill that take as long: the first look-up of a
// font, and a clip of many rectangles, which the painter lays out line by
// line.
constexpr qint64 newFontCost = 1 << 20;
constexpr qint64 clipCostPerLine = 32;

int devicePixel(qreal coordinate)
{
    return int(std::lround(std::clamp(coordinate, -maxCoordinate, maxCoordinate)));
}

} // namespace

WmfPlayback::WmfPlayback(QPainter &painter, const WmfFrame &frame, int objectCapacity, qint64 workAllowance)
    : painter_(painter)
    , dc_(WmfDcState(frame.initialMapping()))
    , objects_(objectCapacity)
    , pictureRect_(QPoint(0, 0), frame.size)
    , workLeft_(workAllowance)
    , fontMetrics_(font_)
{
    painter_.save();
    painter_.setClipRect(pictureRect_, Qt::IntersectClip);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrushOrigin(0, 0);
    painter_.save(); // what a change of the clip goes back to
}

WmfPlayback::~WmfPlayback()
{
    painter_.restore();
    painter_.restore();
}

WmfDcState &WmfPlayback::change(int changes)
{
    stale_ |= changes;
    if (changes & PenChange)
        penOnPainter_ = PenOnPainter::Unknown;
    if (changes & FontChange)
        fontStale_ = true;
    return dc_.state();
}

QPoint WmfPlayback::toDevice(int x, int y) const
{
    const QPointF device = state().mapping.toDevice(QPointF(x, y));
    return QPoint(devicePixel(device.x()), devicePixel(device.y()));
}

QRect WmfPlayback::deviceRect(int left, int top, int right, int bottom) const
{
    const QPoint a = toDevice(left, top);
    const QPoint b = toDevice(right, bottom);
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

void WmfPlayback::useShapeStyle()
{
    useClip();
    if (penOnPainter_ != PenOnPainter::Shape) {
        painter_.setPen(painterPen(state().pen, std::abs(state().mapping.xScale())));
        penOnPainter_ = PenOnPainter::Shape;
    }
    if (stale_ & BrushChange) {
        painter_.setBrush(painterBrush(state().brush));
        stale_ &= ~BrushChange;
    }
    applyBackground();
}

void WmfPlayback::useFill(const QBrush &brush)
{
    useClip();
    if (penOnPainter_ != PenOnPainter::None) {
        painter_.setPen(Qt::NoPen);
        penOnPainter_ = PenOnPainter::None;
    }
    painter_.setBrush(brush);
    stale_ |= BrushChange;
    applyBackground();
}

void WmfPlayback::useTextStyle()
{
    useClip();
    if (penOnPainter_ != PenOnPainter::Text) {
        painter_.setPen(state().textColour);
        penOnPainter_ = PenOnPainter::Text;
    }
    if (stale_ & FontChange) {
        painter_.setFont(font());
        stale_ &= ~FontChange;
    }
    applyBackground();
}

const QFont &WmfPlayback::font()
{
    updateFont();
    return font_;
}

const QFontMetricsF &WmfPlayback::fontMetrics()
{
    updateFont();
    return fontMetrics_;
}

bool WmfPlayback::spend(qint64 pixels)
{
    if (pixels > workLeft_)
        return false;
    workLeft_ -= pixels;
    return true;
}

qint64 WmfPlayback::areaCost(const QRect &bounds) const
{
    const QRect visible = bounds & pictureRect_;
    return std::max<qint64>(1, qint64(visible.width()) * visible.height());
}

// The painter goes back to its state before any clip of the picture's own,
// which brings back the clip of the picture and of whoever paints it.
void WmfPlayback::useClip()
{
    if (!(stale_ & ClipChange))
        return;
    painter_.restore();
    painter_.save();
    if (const auto &clip = state().clip) {
        if (clip->rectCount() > 1)
            charge(clipCostPerLine * (pictureRect_.height() + clip->rectCount()));
        painter_.setClipRegion(*clip, Qt::IntersectClip);
    }
    stale_ = AllChanges & ~ClipChange;
    penOnPainter_ = PenOnPainter::Unknown;
}

void WmfPlayback::applyBackground()
{
    if (!(stale_ & BackgroundChange))
        return;
    painter_.setBackgroundMode(state().opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(state().backgroundColour);
    stale_ &= ~BackgroundChange;
}

// Files select the same font again and again; it is built only when it is
// another one.
void WmfPlayback::updateFont()
{
    if (!fontStale_)
        return;
    fontStale_ = false;
    const qreal pixelsPerUnit = std::abs(state().mapping.yScale());
    if (fontBuiltFrom_ == state().font && fontBuiltAt_ == pixelsPerUnit)
        return;
    fontBuiltFrom_ = state().font;
    fontBuiltAt_ = pixelsPerUnit;
    font_ = painterFont(state().font, pixelsPerUnit);
    fontMetrics_ = QFontMetricsF(font_);
    if (!fontKeys_.contains(font_.key())) {
        fontKeys_.insert(font_.key());
        charge(newFontCost);
    }
}
