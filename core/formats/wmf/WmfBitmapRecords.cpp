#include "core/formats/wmf/WmfBitmapRecords.h"

#include "core/formats/bitmap/DibImage.h"
#include "core/formats/wmf/WmfFunction.h"
#include "core/formats/wmf/WmfPainterStyles.h"
#include "core/formats/wmf/WmfWorkCosts.h"

#include <QPaintEngine>

namespace {

// A bitmap larger than this is sampled down before it is drawn.
constexpr qint64 maxBitmapPixels = 1 << 24;

// What a raster operation paints, and how it mixes with the picture. The
// common ones are kept; others paint their source as it is.
struct RasterOperation {
    enum class Source { Nothing, Bitmap, Brush, Black, White };
    Source source = Source::Bitmap;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

RasterOperation rasterOperation(quint32 code)
{
    using Source = RasterOperation::Source;
    switch (code >> 16 & 0xFF) { // the operation's index; the low word says how to compute it
    case 0x00:
        return {Source::Black, QPainter::CompositionMode_SourceOver};
    case 0xFF:
        return {Source::White, QPainter::CompositionMode_SourceOver};
    case 0x55:
        return {Source::Black, QPainter::RasterOp_NotDestination};
    case 0xAA:
        return {Source::Nothing, QPainter::CompositionMode_SourceOver};
    case 0xF0:
    case 0xFB:
        return {Source::Brush, QPainter::CompositionMode_SourceOver};
    case 0x5A:
        return {Source::Brush, QPainter::RasterOp_SourceXorDestination};
    case 0x88:
        return {Source::Bitmap, QPainter::RasterOp_SourceAndDestination};
    case 0xEE:
        return {Source::Bitmap, QPainter::RasterOp_SourceOrDestination};
    case 0x66:
        return {Source::Bitmap, QPainter::RasterOp_SourceXorDestination};
    case 0x44:
        return {Source::Bitmap, QPainter::RasterOp_SourceAndNotDestination};
    case 0x33:
        return {Source::Bitmap, QPainter::RasterOp_NotSource};
    case 0x11:
        return {Source::Bitmap, QPainter::RasterOp_NotSourceAndNotDestination};
    case 0xBB:
        return {Source::Bitmap, QPainter::RasterOp_NotSourceOrDestination};
    default:
        return {Source::Bitmap, QPainter::CompositionMode_SourceOver};
    }
}

// One copy or fill: where it goes, in logical units (a negative extent
// mirrors), and the bitmap with the part of it to copy, when there is one.
struct Blit {
    RasterOperation operation;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QByteArrayView bitmap;
    bool paletteIndexes = false;
    int sourceX = 0; // bitmap pixels; a negative extent mirrors
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    bool sourceFromBottom = false; // the source's y counts from the bitmap's bottom row
};

// The pixels between two corners, the far ones left out.
QRect pixelsBetween(QPoint a, QPoint b)
{
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

// Raster operations other than the plain copy need an engine that has them.
void setCompositionMode(QPainter &painter, QPainter::CompositionMode mode)
{
    const bool supported = mode == QPainter::CompositionMode_SourceOver
        || (painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes));
    painter.setCompositionMode(supported ? mode : QPainter::CompositionMode_SourceOver);
}

void fill(WmfPlayback &playback, const RasterOperation &operation, const QRect &target)
{
    using Source = RasterOperation::Source;
    const bool ofBrush = operation.source == Source::Brush;
    if (!playback.spend(ofBrush ? brushFillCost(playback, target) : playback.areaCost(target)))
        return;
    switch (operation.source) {
    case Source::Black:
        playback.useFill(Qt::black);
        break;
    case Source::White:
        playback.useFill(Qt::white);
        break;
    default:
        playback.useFill(painterBrush(playback.state().brush));
    }
    QPainter &painter = playback.painter();
    setCompositionMode(painter, operation.mode);
    painter.drawRect(QRectF(target));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The part of the decoded image to copy, top row first, in the image's
// pixels.
QRectF imageSource(const Blit &blit, const DibImage &dib)
{
    QRectF source(blit.sourceX, blit.sourceY, blit.sourceWidth, blit.sourceHeight);
    source = source.normalized();
    if (blit.sourceFromBottom && dib.bottomUp)
        source.moveTop(dib.bitmapSize.height() - source.bottom());
    return QRectF(source.topLeft() / dib.step, source.size() / dib.step);
}

void copyBitmap(WmfPlayback &playback, const Blit &blit, const QPoint &from, const QPoint &to)
{
    const QRect target = pixelsBetween(from, to);
    if (!playback.spend(bitmapCopyCost(playback, target)))
        return;
    const auto dib = decodeDib(blit.bitmap, blit.paletteIndexes, maxBitmapPixels);
    if (!dib)
        return;
    playback.charge(qint64(dib->image.width()) * dib->image.height());
    playback.useClip();
    QPainter &painter = playback.painter();
    painter.save();
    // Mirrored where the source and the target run opposite ways.
    const bool mirrorX = (blit.sourceWidth < 0) != (to.x() < from.x());
    const bool mirrorY = (blit.sourceHeight < 0) != (to.y() < from.y());
    const QPointF centre = QRectF(target).center();
    painter.translate(centre);
    painter.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
    painter.translate(-centre);
    setCompositionMode(painter, blit.operation.mode);
    painter.drawImage(QRectF(target), dib->image, imageSource(blit, *dib));
    painter.restore();
}

void play(WmfPlayback &playback, const Blit &blit)
{
    using Source = RasterOperation::Source;
    const QPoint from = playback.toDevice(blit.x, blit.y);
    const QPoint to = playback.toDevice(blit.x + blit.width, blit.y + blit.height);
    if (from.x() == to.x() || from.y() == to.y() || blit.operation.source == Source::Nothing)
        return;
    if (blit.operation.source != Source::Bitmap || blit.bitmap.isEmpty())
        fill(playback, blit.operation, pixelsBetween(from, to));
    else if (blit.sourceWidth != 0 && blit.sourceHeight != 0)
        copyBitmap(playback, blit, from, to);
}

// The destination as height, width, y, x from word `index` on.
void readDestination(const WmfRecord &record, qsizetype index, Blit &blit)
{
    blit.height = record.signedWord(index);
    blit.width = record.signedWord(index + 1);
    blit.y = record.signedWord(index + 2);
    blit.x = record.signedWord(index + 3);
}

// The source as height, width, y, x from word `index` on.
void readSource(const WmfRecord &record, qsizetype index, Blit &blit)
{
    blit.sourceHeight = record.signedWord(index);
    blit.sourceWidth = record.signedWord(index + 1);
    blit.sourceY = record.signedWord(index + 2);
    blit.sourceX = record.signedWord(index + 3);
}

// Records of the blit family without a bitmap are exactly as long as the
// high byte of their function says.
bool hasBitmap(const WmfRecord &record)
{
    return record.wordCount() != record.function() >> 8;
}

// Every record of the family starts with its raster operation.
Blit blitOf(const WmfRecord &record)
{
    Blit blit;
    blit.operation = rasterOperation(record.doubleWord(0));
    return blit;
}

} // namespace

qsizetype blitDestinationWord(const WmfRecord &record)
{
    switch (record.function()) {
    case WmfFunction::stretchDib:
        return 7;
    case WmfFunction::dibStretchBlt:
        return hasBitmap(record) ? 6 : 7;
    case WmfFunction::dibBitBlt:
        return hasBitmap(record) ? 4 : 5;
    default: // a fill
        return 2;
    }
}

// A fill with the brush: an operation whose source is a bitmap takes the
// brush for it.
void playPatBlt(WmfPlayback &playback, const WmfRecord &record)
{
    Blit blit = blitOf(record);
    blit.operation.source = blit.operation.source == RasterOperation::Source::Bitmap ? RasterOperation::Source::Brush
                                                                                     : blit.operation.source;
    readDestination(record, blitDestinationWord(record), blit);
    play(playback, blit);
}

void playStretchDib(WmfPlayback &playback, const WmfRecord &record)
{
    Blit blit = blitOf(record);
    blit.paletteIndexes = record.word(2) == dibPaletteColours;
    readSource(record, 3, blit);
    blit.sourceFromBottom = true;
    readDestination(record, blitDestinationWord(record), blit);
    blit.bitmap = record.bytesFrom(11);
    play(playback, blit);
}

void playDibStretchBlt(WmfPlayback &playback, const WmfRecord &record)
{
    Blit blit = blitOf(record);
    readSource(record, 2, blit);
    readDestination(record, blitDestinationWord(record), blit);
    blit.bitmap = hasBitmap(record) ? record.bytesFrom(10) : QByteArrayView();
    play(playback, blit);
}

// The source is as large as the destination.
void playDibBitBlt(WmfPlayback &playback, const WmfRecord &record)
{
    Blit blit = blitOf(record);
    readDestination(record, blitDestinationWord(record), blit);
    blit.sourceX = record.signedWord(3);
    blit.sourceY = record.signedWord(2);
    blit.sourceWidth = blit.width;
    blit.sourceHeight = blit.height;
    blit.bitmap = hasBitmap(record) ? record.bytesFrom(8) : QByteArrayView();
    play(playback, blit);
}
