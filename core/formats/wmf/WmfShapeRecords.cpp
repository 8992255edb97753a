#include "core/formats/wmf/WmfShapeRecords.h"

#include "core/formats/wmf/WmfWorkCosts.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The device rectangle records of shapes end with: bottom, right, top,
// left, from word `index` on.
QRect shapeBounds(WmfPlayback &playback, const WmfRecord &record, qsizetype index)
{
    return playback.deviceRect(record.signedWord(index + 3), record.signedWord(index + 2), record.signedWord(index + 1),
                               record.signedWord(index));
}

// A shape covers its rectangle but for the right column and the bottom
// row, outline included; that is the path of a rectangle a pixel smaller.
QRectF outlineRect(const QRect &bounds)
{
    return QRectF(bounds.x(), bounds.y(), bounds.width() - 1, bounds.height() - 1);
}

// `count` points from word `index` on, as x, y pairs.
QPolygon readPoints(WmfPlayback &playback, const WmfRecord &record, qsizetype index, qsizetype count)
{
    QPolygon points(count);
    for (qsizetype i = 0; i < count; ++i)
        points[i] = playback.toDevice(record.signedWord(index + 2 * i), record.signedWord(index + 2 * i + 1));
    return points;
}

// A point count followed by that many points, or nothing when the record
// does not hold them.
std::optional<QPolygon> readCountedPoints(WmfPlayback &playback, const WmfRecord &record)
{
    const qsizetype count = record.signedWord(0);
    if (count < 0 || !record.hasWords(1 + 2 * count))
        return std::nullopt;
    return readPoints(playback, record, 1, count);
}

// Returns the device rectangle of a shape whose rectangle starts at word
// `index`, or nothing when it is empty or not worth the work left.
std::optional<QRect> shapeToDraw(WmfPlayback &playback, const WmfRecord &record, qsizetype index)
{
    const QRect bounds = shapeBounds(playback, record, index);
    const qint64 crossed = 2 * qint64((bounds & playback.pictureRect()).height()); // a side going down, one up
    if (bounds.isEmpty() || !playback.spend(shapeCost(playback, bounds, crossed)))
        return std::nullopt;
    playback.useShapeStyle();
    return bounds;
}

// The angle, counterclockwise on the picture, at which the line from the
// ellipse's centre to `point` meets the ellipse, in the ellipse's own terms
// as the painter measures arcs.
qreal ellipseAngle(const QRectF &ellipse, QPoint point)
{
    const QPointF centre = ellipse.center();
    const qreal radians =
        std::atan2((centre.y() - point.y()) / ellipse.height(), (point.x() - centre.x()) / ellipse.width());
    return radians * 180 / std::numbers::pi;
}

// The stretch of an ellipse an arc, a pie or a chord runs along, in degrees.
struct EllipseArc {
    QRectF ellipse;
    qreal startAngle = 0;
    qreal sweep = 0;
};

// Arcs, pies and chords run counterclockwise from the start point's angle
// to the end point's; the same point twice makes the whole ellipse. Nothing
// when the ellipse is empty or not worth the work left.
std::optional<EllipseArc> arcToDraw(WmfPlayback &playback, const WmfRecord &record)
{
    const QPoint end = playback.toDevice(record.signedWord(1), record.signedWord(0));
    const QPoint start = playback.toDevice(record.signedWord(3), record.signedWord(2));
    const auto bounds = shapeToDraw(playback, record, 4);
    if (!bounds)
        return std::nullopt;
    const QRectF ellipse = outlineRect(*bounds);
    if (ellipse.width() <= 0 || ellipse.height() <= 0)
        return std::nullopt;
    const qreal startAngle = ellipseAngle(ellipse, start);
    qreal sweep = ellipseAngle(ellipse, end) - startAngle;
    while (sweep <= 0)
        sweep += 360;
    return EllipseArc{ellipse, startAngle, sweep};
}

// A pie closes its arc through the ellipse's centre, a chord straight.
enum class ArcClosure { ThroughCentre, Straight };

void drawClosedArc(WmfPlayback &playback, const EllipseArc &arc, ArcClosure closure)
{
    QPainterPath path;
    if (closure == ArcClosure::ThroughCentre)
        path.moveTo(arc.ellipse.center());
    else
        path.arcMoveTo(arc.ellipse, arc.startAngle);
    path.arcTo(arc.ellipse, arc.startAngle, arc.sweep);
    path.closeSubpath();
    playback.painter().drawPath(path);
}

} // namespace

void playLineTo(WmfPlayback &playback, const WmfRecord &record)
{
    const QPoint to(record.signedWord(1), record.signedWord(0));
    const QPolygon line{playback.toDevice(playback.state().position), playback.toDevice(to)};
    playback.change(0).position = to;
    if (playback.spend(lineCost(playback, line))) {
        playback.useShapeStyle();
        playback.painter().drawLine(line[0], line[1]);
    }
}

void playPolyline(WmfPlayback &playback, const WmfRecord &record)
{
    const auto points = readCountedPoints(playback, record);
    if (points && points->size() >= 2 && playback.spend(lineCost(playback, *points))) {
        playback.useShapeStyle();
        playback.painter().drawPolyline(*points);
    }
}

void playPolygon(WmfPlayback &playback, const WmfRecord &record)
{
    const auto points = readCountedPoints(playback, record);
    if (points && points->size() >= 2
        && playback.spend(
            shapeCost(playback, points->boundingRect(), crossedLines(*points, true, playback.pictureRect())))) {
        playback.useShapeStyle();
        playback.painter().drawPolygon(*points, playback.state().fillRule);
    }
}

// A count of polygons, the count of points of each, then all the points.
// The polygons are filled together, so that the fill rule sees them all.
void playPolyPolygon(WmfPlayback &playback, const WmfRecord &record)
{
    const qsizetype polygons = record.signedWord(0);
    if (polygons < 1 || !record.hasWords(1 + polygons))
        return;
    QPainterPath path;
    path.setFillRule(playback.state().fillRule);
    qint64 lines = 0;
    qsizetype next = 1 + polygons;
    for (qsizetype i = 0; i < polygons; ++i) {
        const qsizetype count = record.signedWord(1 + i);
        if (count < 0 || !record.hasWords(next + 2 * count))
            return;
        const QPolygon points = readPoints(playback, record, next, count);
        lines += crossedLines(points, true, playback.pictureRect());
        path.addPolygon(points);
        path.closeSubpath();
        next += 2 * count;
    }
    if (playback.spend(shapeCost(playback, path.boundingRect().toAlignedRect(), lines))) {
        playback.useShapeStyle();
        playback.painter().drawPath(path);
    }
}

void playRectangle(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto bounds = shapeToDraw(playback, record, 0))
        playback.painter().drawRect(outlineRect(*bounds));
}

// The corners' ellipse comes as height, then width.
void playRoundRect(WmfPlayback &playback, const WmfRecord &record)
{
    const WmfMapping &mapping = playback.state().mapping;
    const qreal xRadius = std::abs(record.signedWord(1) * mapping.xScale()) / 2;
    const qreal yRadius = std::abs(record.signedWord(0) * mapping.yScale()) / 2;
    if (const auto bounds = shapeToDraw(playback, record, 2))
        playback.painter().drawRoundedRect(outlineRect(*bounds), xRadius, yRadius);
}

void playEllipse(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto bounds = shapeToDraw(playback, record, 0))
        playback.painter().drawEllipse(outlineRect(*bounds));
}

void playArc(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto arc = arcToDraw(playback, record))
        playback.painter().drawArc(arc->ellipse, int(std::lround(arc->startAngle * 16)),
                                   int(std::lround(arc->sweep * 16)));
}

void playPie(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto arc = arcToDraw(playback, record))
        drawClosedArc(playback, *arc, ArcClosure::ThroughCentre);
}

void playChord(WmfPlayback &playback, const WmfRecord &record)
{
    if (const auto arc = arcToDraw(playback, record))
        drawClosedArc(playback, *arc, ArcClosure::Straight);
}

void playSetPixel(WmfPlayback &playback, const WmfRecord &record)
{
    const QPoint at = playback.toDevice(record.signedWord(3), record.signedWord(2));
    if (playback.spend(1)) {
        playback.useClip();
        playback.painter().fillRect(QRect(at, QSize(1, 1)), record.colour(0));
    }
}
