/*
 * Walks the records once and replays only what moves points or the clip: mapping records go to
 * applyWmfMappingRecord, SaveDC and RestoreDC to a device context, and MoveTo to its current
 * position. Each drawing record gathers its mapped points into a per-record extent, which
 * addRecordBounds trims to the clip's bounding box before widening the drawing's extent. Only
 * IntersectClipRect and OffsetClipRgn change the clip, so it only narrows by intersections.
 * Records whose words run short add nothing.
 */
#include "core/formats/wmf/WmfDrawingBounds.h"

#include "core/formats/wmf/WmfBitmapRecords.h"
#include "core/formats/wmf/WmfDeviceContext.h"
#include "core/formats/wmf/WmfFunction.h"
#include "core/formats/wmf/WmfMappingRecords.h"
#include "core/formats/wmf/WmfRecordReader.h"

#include <QRegion>

#include <algorithm>
#include <limits>

namespace {

constexpr quint16 textBoxOptions = 0x0006; // opaque or clipped
// Clips are kept in whole device units within this, as regions take them.
constexpr int clipReach = 1 << 29;
// The square is 2^30 units a side, which still fits an int, so a huge mapped rectangle can be
// rounded to whole units.
const QRectF clipLimit(-clipReach, -clipReach, 2 * clipReach, 2 * clipReach);

// Bounds that may hold nothing, a single point or a line.
struct Extent {
    // Starts inverted, so the first add sets all four edges and an untouched extent is empty.
    qreal left = std::numeric_limits<qreal>::infinity();
    qreal top = std::numeric_limits<qreal>::infinity();
    qreal right = -std::numeric_limits<qreal>::infinity();
    qreal bottom = -std::numeric_limits<qreal>::infinity();

    // Equal edges, from a single point or a straight line, do not count as empty.
    bool isEmpty() const { return left > right || top > bottom; }
    void add(qreal x, qreal y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// Records draw within the clip, which holds most of what is drawn out of a
// placeable header's box; only intersections narrow it here.
class BoundsWalk {
public:
    // The state starts with no clip, so nothing is cut until a record intersects one.
    explicit BoundsWalk(const WmfMapping &initial)
        : dc_(WmfDcState(initial))
    {
    }

    void play(const WmfRecord &record);
    std::optional<QRectF> bounds() const;

private:
    void add(int x, int y);
    // A rectangle as bottom, right, top, left from word `index` on.
    void addCorners(const WmfRecord &record, qsizetype index);
    void addPoints(const WmfRecord &record, qsizetype index, qsizetype count);
    void addCountedPoints(const WmfRecord &record);
    void addPolyPolygon(const WmfRecord &record);
    void addTextOut(const WmfRecord &record);
    void addExtTextOut(const WmfRecord &record);
    void addBlit(const WmfRecord &record);
    void addLine(const WmfRecord &record);

    void intersectClip(const WmfRecord &record);
    void offsetClip(const WmfRecord &record);
    void addRecordBounds();

    WmfDeviceContext dc_; // its clip is in device units
    // The current record's points; drawing_ gathers every record's points after clipping.
    Extent record_;
    Extent drawing_;
};

void BoundsWalk::play(const WmfRecord &record)
{
    using namespace WmfFunction;
    // Mapping records draw nothing, so they return before the record's extent is reset.
    if (applyWmfMappingRecord(dc_.state().mapping, record))
        return;
    // Reset for each record so that each one is clipped on its own before it joins the drawing.
    record_ = Extent();
    switch (record.function()) {
    case intersectClipRect:
        intersectClip(record);
        break;
    case offsetClipRgn:
        offsetClip(record);
        break;
    case saveDc:
        dc_.save();
        break;
    case restoreDc:
        // A restore with no such saved state leaves the state as it was.
        dc_.restore(record.signedWord(0));
        break;
    case moveTo:
        // Words are y then x.
        dc_.state().position = QPoint(record.signedWord(1), record.signedWord(0));
        break;
    case lineTo:
        addLine(record);
        break;
    // The corners follow none, two or four other words, so these records differ only in where
    // addCorners starts.
    case rectangle:
    case ellipse:
        addCorners(record, 0);
        break;
    case roundRect:
        addCorners(record, 2);
        break;
    case arc:
    case pie:
    case chord:
        addCorners(record, 4);
        break;
    case polygon:
    case polyline:
        addCountedPoints(record);
        break;
    case polyPolygon:
        addPolyPolygon(record);
        break;
    case setPixel:
        // Only the point counts, word 3 as x and word 2 as y.
        if (record.hasWords(4))
            add(record.signedWord(3), record.signedWord(2));
        break;
    case textOut:
        addTextOut(record);
        break;
    case extTextOut:
        addExtTextOut(record);
        break;
    case patBlt:
    case stretchDib:
    case dibStretchBlt:
    case dibBitBlt:
        addBlit(record);
        break;
    }
    // Runs for every record that is not a mapping one; an empty extent is ignored there.
    addRecordBounds();
}

std::optional<QRectF> BoundsWalk::bounds() const
{
    if (drawing_.isEmpty())
        return std::nullopt;
    return QRectF(QPointF(drawing_.left, drawing_.top), QPointF(drawing_.right, drawing_.bottom));
}

void BoundsWalk::add(int x, int y)
{
    // Each point goes through the mapping in force at its record, so a later mapping change does
    // not move it.
    const QPointF device = dc_.state().mapping.toDevice(QPointF(x, y));
    record_.add(device.x(), device.y());
}

// A rectangle as bottom, right, top, left.
void BoundsWalk::intersectClip(const WmfRecord &record)
{
    // Reuses addCorners to map the rectangle, then takes the extent back out so that it is not
    // counted as drawing.
    addCorners(record, 0);
    if (record_.isEmpty())
        return;
    // toAlignedRect rounds outward: mapped edges 0.4 and 10.2 give x 0 and width 11.
    const QRect rect = QRectF(QPointF(record_.left, record_.top), QPointF(record_.right, record_.bottom))
                           .intersected(clipLimit)
                           .toAlignedRect();
    std::optional<QRegion> &clip = dc_.state().clip;
    // With no clip yet, the rectangle becomes the clip.
    clip = clip ? clip->intersected(rect) : QRegion(rect);
    record_ = Extent();
}

// By a y and an x in logical units.
void BoundsWalk::offsetClip(const WmfRecord &record)
{
    std::optional<QRegion> &clip = dc_.state().clip;
    if (!clip || !record.hasWords(2))
        return;
    const WmfMapping &mapping = dc_.state().mapping;
    // A difference of two mapped points, so the mapping's scale applies but its origin cancels;
    // where the mapping doubles each axis, an x of 5 and a y of 3 move the clip 10 right and 6
    // down.
    const QPointF offset =
        mapping.toDevice(QPointF(record.signedWord(1), record.signedWord(0))) - mapping.toDevice(QPointF(0, 0));
    // Clamped so that the conversion to int stays in range when the mapping is huge.
    clip->translate(int(std::clamp<qreal>(offset.x(), -clipReach, clipReach)),
                    int(std::clamp<qreal>(offset.y(), -clipReach, clipReach)));
}

void BoundsWalk::addRecordBounds()
{
    if (record_.isEmpty())
        return;
    if (const auto &clip = dc_.state().clip) {
        // Only the clip's bounding box is used, so points within its holes still count.
        const QRect limit = clip->boundingRect();
        record_.left = std::max<qreal>(record_.left, limit.left());
        record_.top = std::max<qreal>(record_.top, limit.top());
        // A QRect's right() and bottom() are its last pixels inside, so a clip from 0 to 9 limits
        // the right edge to 10.
        record_.right = std::min<qreal>(record_.right, limit.right() + 1);
        record_.bottom = std::min<qreal>(record_.bottom, limit.bottom() + 1);
        // A record wholly outside the clip adds nothing.
        if (record_.isEmpty())
            return;
    }
    // The two corners are enough, as the drawing's extent is itself a box.
    drawing_.add(record_.left, record_.top);
    drawing_.add(record_.right, record_.bottom);
}

void BoundsWalk::addCorners(const WmfRecord &record, qsizetype index)
{
    if (!record.hasWords(index + 4))
        return;
    // Words are bottom, right, top, left, so index+3 and index+2 give the left top corner, index+1
    // and index the right bottom.
    add(record.signedWord(index + 3), record.signedWord(index + 2));
    add(record.signedWord(index + 1), record.signedWord(index));
}

// As x, y pairs.
void BoundsWalk::addPoints(const WmfRecord &record, qsizetype index, qsizetype count)
{
    // The callers have checked that all `count` pairs are in the record.
    for (qsizetype i = 0; i < count; ++i)
        add(record.signedWord(index + 2 * i), record.signedWord(index + 2 * i + 1));
}

void BoundsWalk::addCountedPoints(const WmfRecord &record)
{
    // A zero or negative count adds nothing.
    const qsizetype count = record.signedWord(0);
    if (count > 0 && record.hasWords(1 + 2 * count))
        addPoints(record, 1, count);
}

// A count of polygons, the count of points of each, then all the points.
void BoundsWalk::addPolyPolygon(const WmfRecord &record)
{
    const qsizetype polygons = record.signedWord(0);
    if (polygons < 1 || !record.hasWords(1 + polygons))
        return;
    qsizetype points = 0;
    for (qsizetype i = 0; i < polygons; ++i)
        points += std::max<qsizetype>(0, record.signedWord(1 + i));
    // All points must fit in the record, or none is added.
    if (record.hasWords(1 + polygons + 2 * points))
        addPoints(record, 1 + polygons, points);
}

// The length, the text padded to whole words, then y and x.
void BoundsWalk::addTextOut(const WmfRecord &record)
{
    const qsizetype length = record.signedWord(0);
    // A length of 5 pads to 3 words, so y is at word 4 and x at word 5.
    const qsizetype pointWord = 1 + (length + 1) / 2;
    if (length >= 0 && record.hasWords(pointWord + 2))
        add(record.signedWord(pointWord + 1), record.signedWord(pointWord));
}

// y, x, the length, the options, then maybe a box as left, top, right,
// bottom.
void BoundsWalk::addExtTextOut(const WmfRecord &record)
{
    if (!record.hasWords(4))
        return;
    add(record.signedWord(1), record.signedWord(0));
    // The box counts only when the options have either bit of textBoxOptions and all four of its
    // words are there.
    if ((record.word(3) & textBoxOptions) && record.hasWords(8)) {
        add(record.signedWord(4), record.signedWord(5));
        add(record.signedWord(6), record.signedWord(7));
    }
}

// The destination as height, width, y, x.
void BoundsWalk::addBlit(const WmfRecord &record)
{
    // Uses the same word as the players, so the bounds and the drawing read one destination;
    // records with and without a bitmap place it differently.
    const qsizetype index = blitDestinationWord(record);
    if (!record.hasWords(index + 4))
        return;
    const int x = record.signedWord(index + 3);
    const int y = record.signedWord(index + 2);
    add(x, y);
    // A negative width or height puts the far corner on the other side, which Extent takes, as it
    // keeps minima and maxima.
    add(x + record.signedWord(index + 1), y + record.signedWord(index));
}

void BoundsWalk::addLine(const WmfRecord &record)
{
    if (!record.hasWords(2))
        return;
    // The line runs from the current position, which then moves to its end.
    QPoint &position = dc_.state().position;
    add(position.x(), position.y());
    position = QPoint(record.signedWord(1), record.signedWord(0));
    add(position.x(), position.y());
}

} // namespace

std::optional<QRectF> wmfDrawingBounds(QByteArrayView records, const WmfMapping &initial)
{
    // Records are played in order, as the mapping, saved states, position and clip each depend on
    // those before them.
    BoundsWalk walk(initial);
    WmfRecordReader reader(records);
    // Ends when the reader gives no record.
    while (const auto record = reader.next())
        walk.play(*record);
    return walk.bounds();
}
