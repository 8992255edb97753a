#include "core/formats/wmf/WmfPicture.h"

#include "core/formats/wmf/WmfPlayback.h"
#include "core/formats/wmf/WmfRecordReader.h"
#include "core/formats/wmf/WmfRecordTable.h"

namespace {

// The pixels a picture may cost to draw: a few full pictures of the largest
// size that is not capped, and a share for every byte, so that a large file
// of small shapes draws whole.
constexpr qint64 baseWork = qint64(1) << 31;
constexpr qint64 workPerByte = 256;

} // namespace

WmfPicture::WmfPicture(QByteArray bytes, const WmfHeader &header, const WmfFrame &frame)
    : bytes_(std::move(bytes))
    , header_(header)
    , frame_(frame)
{
}

std::optional<WmfPicture> WmfPicture::read(QByteArray bytes)
{
    const auto header = readWmfHeader(bytes);
    if (!header)
        return std::nullopt;
    const QByteArrayView records = QByteArrayView(bytes).sliced(header->recordsOffset);
    WmfRecordReader reader(records);
    if (!reader.next() && !reader.reachedEndRecord())
        return std::nullopt;
    const auto frame = findWmfFrame(*header, records, maxSide);
    if (!frame)
        return std::nullopt;
    return WmfPicture(std::move(bytes), *header, *frame);
}

QByteArrayView WmfPicture::records() const
{
    return QByteArrayView(bytes_).sliced(header_.recordsOffset);
}

QImage WmfPicture::drawnOnWhite(QSize imageSize) const
{
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter);
    return image;
}

void WmfPicture::render(QPainter &painter) const
{
    if (!painter.isActive())
        return;
    WmfPlayback playback(painter, frame_, header_.objectCount, baseWork + workPerByte * bytes_.size());
    WmfRecordReader reader(records());
    while (!playback.exhausted()) {
        const auto record = reader.next();
        if (!record)
            break;
        playWmfRecord(playback, *record);
    }
}
