/*
 * Estimates how much each kind of drawing costs the painter, counted in plain-fill pixels, so the
 * playback can charge the cost against its allowance. Each cost is the area of the bounds from
 * `playback.areaCost`, weighted by the current brush, pen or bitmap. Shapes and wide lines also
 * add a scan term that grows with the square of the lines their edges cross. Pen width and brush
 * kind are read from `playback.state()` on every call.
 */
#include "core/formats/wmf/WmfWorkCosts.h"

#include <algorithm>
#include <cmath>

namespace {

// How much longer than a plain fill, pixel for pixel, the painter takes for
// hatches and patterns, dashed lines, bitmaps scaled onto the picture, and
// the outlines of characters; and for an edge on a line of the scan.
constexpr qint64 patternWeight = 12;
constexpr qint64 styledLineWeight = 6;
constexpr qint64 bitmapWeight = 4;
constexpr qint64 glyphWeight = 4;
// A fixed charge for each character, whatever its size.
constexpr qint64 costPerCharacter = 1000;
constexpr double edgeWeight = 3;

bool isWide(const WmfPlayback &playback)
{
    // Pen width in pixels is the width times the mapping's x scale. For example, width 3 at scale
    // 0.5 gives 1.5, which counts as wide.
    return std::abs(playback.state().pen.width * playback.state().mapping.xScale()) > 1;
}

bool hasPen(const WmfPlayback &playback)
{
    return playback.state().pen.lineStyle() != WmfPen::noLine;
}

qreal penPixels(const WmfPlayback &playback)
{
    // A pen of width zero, or one thinner than a pixel, still counts as one pixel.
    return std::max<qreal>(1, std::abs(playback.state().pen.width * playback.state().mapping.xScale()));
}

QRect withPen(const WmfPlayback &playback, const QRect &bounds)
{
    // The margin is capped at 65536 so that `adjusted` cannot overflow `int` for a huge pen.
    const int margin = int(std::min<qreal>(std::ceil(penPixels(playback)), 1 << 16));
    return bounds.adjusted(-margin, -margin, margin, margin);
}

// The edges crossing each line, times the lines: the crossings squared
// over the lines they are spread on.
qint64 scanCost(qint64 lines, const QRect &bounds, const QRect &picture)
{
    // The bounds are clipped to the picture, and the height is kept at least 1 so that a shape off
    // the picture does not divide by zero.
    const int height = std::max(1, (bounds & picture).height());
    // For example, 100 crossed lines over a height of 50 give 3 × 100 × 100 / 50 = 600.
    const double cost = edgeWeight * double(lines) * double(lines) / height;
    // The cost is capped in `double` before the conversion, so the result stays within `qint64`.
    return qint64(std::min(cost, 1e18));
}

qint64 brushWeight(const WmfPlayback &playback)
{
    switch (playback.state().brush.kind) {
    case WmfBrush::Kind::Null:
        return 0;
    case WmfBrush::Kind::Solid:
        return 1;
    default:
        return patternWeight;
    }
}

} // namespace

qint64 crossedLines(const QPolygon &points, bool closed, const QRect &picture)
{
    qint64 lines = 0;
    // An open polyline of n points has n − 1 edges; an empty one gives −1, so the loop does not
    // run.
    const qsizetype edges = closed ? points.size() : points.size() - 1;
    for (qsizetype i = 0; i < edges; ++i) {
        const QPoint from = points[i];
        // The modulo makes the closing edge run from the last point back to point 0.
        const QPoint to = points[(i + 1) % points.size()];
        // Edges are clamped to the picture's rows. An edge from y 10 to y −5 on a picture with
        // rows 0–99 gives top 0 and bottom 10, which is 10 lines.
        const int top = std::max(std::min(from.y(), to.y()), picture.top());
        const int bottom = std::min(std::max(from.y(), to.y()), picture.bottom() + 1);
        lines += std::max(0, bottom - top);
    }
    return lines;
}

qint64 shapeCost(const WmfPlayback &playback, const QRect &bounds, qint64 lines)
{
    const QRect picture = playback.pictureRect();
    const QRect outer = withPen(playback, bounds);
    // The base of 1 makes even an empty shape under a null brush cost something.
    qint64 cost = 1 + playback.areaCost(outer) * brushWeight(playback);
    if (brushWeight(playback) > 0)
        cost += scanCost(lines, outer, picture);
    if (hasPen(playback) && isWide(playback))
        cost += playback.areaCost(outer) + scanCost(2 * lines, outer, picture); // both sides of the stroke
    return cost;
}

qint64 brushFillCost(const WmfPlayback &playback, const QRect &bounds)
{
    // Even a null brush is weighted as a plain fill.
    return playback.areaCost(bounds) * std::max<qint64>(1, brushWeight(playback));
}

qint64 lineCost(const WmfPlayback &playback, const QPolygon &points)
{
    const QRect picture = playback.pictureRect();
    const qint64 longest = qint64(picture.width()) + picture.height();
    qint64 length = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPoint step = points[i] - points[i - 1];
        // Each step is capped at the picture's width plus height, so far-off points cannot inflate
        // the length.
        length += std::min<qint64>(qint64(std::abs(step.x())) + std::abs(step.y()), longest);
    }
    const QRect outer = withPen(playback, points.boundingRect());
    // The stroke never costs more than filling the whole padded bounding box.
    const auto stroke = qint64(std::min(double(length) * penPixels(playback), double(playback.areaCost(outer))));
    if (isWide(playback))
        return 1 + stroke + scanCost(2 * crossedLines(points, false, picture), outer, picture);
    // Dashed and dotted thin lines cost six times a solid one.
    const bool styled = playback.state().pen.lineStyle() != WmfPen::solidLine;
    return 1 + stroke * (styled ? styledLineWeight : 1);
}

qint64 textCost(WmfPlayback &playback, qsizetype characters)
{
    const qint64 size = playback.font().pixelSize();
    const QRect picture = playback.pictureRect();
    // Glyph area is capped at the picture's area. A 20-pixel font costs 400 × 4 + 1000 = 2600 per
    // character.
    const qint64 glyphArea = std::min(size * size, qint64(picture.width()) * picture.height());
    return characters * (glyphArea * glyphWeight + costPerCharacter);
}

qint64 bitmapCopyCost(const WmfPlayback &playback, const QRect &target)
{
    return playback.areaCost(target) * bitmapWeight;
}
