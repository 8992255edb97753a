/*
 * Loads a picture file fully into memory and returns it as a QImage, which is empty on any
 * failure. Windows metafiles are drawn by WmfPicture, and every other format goes through
 * QImageReader. Both paths refuse an image whose four-byte pixels would exceed
 * maxPictureMegabytes.
 */
#include "system/PictureLoader.h"

#include "core/WmfPicture.h"
#include "system/FileBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace PictureLoader {

namespace {

bool fitsTheCap(QSize size)
{
    // Compared in 64 bits. With a cap of 256, say, 8192 x 8192 pixels is exactly 256 MiB and
    // passes.
    return qint64(size.width()) * size.height() * 4 <= qint64(maxPictureMegabytes) << 20;
}

// A metafile drawn at the size its header gives, on white.
QImage drawMetafile(QByteArray bytes)
{
    const std::optional<WmfPicture> picture = WmfPicture::read(std::move(bytes));
    if (!picture || picture->size().isEmpty() || !fitsTheCap(picture->size()))
        return {};
    QImage image(picture->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->render(painter);
    return image;
}

} // namespace

QImage load(const QByteArray &nativePath)
{
    std::optional<QByteArray> bytes = readFileBytes(nativePath);
    if (!bytes)
        return {};
    // Qt reads no metafiles.
    if (isWmf(*bytes))
        return drawMetafile(std::move(*bytes));
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader::setAllocationLimit(maxPictureMegabytes);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    // The size in the header is checked before decoding. A format that cannot tell its size is
    // left to the reader's allocation limit.
    if (declared.isValid() && !fitsTheCap(declared))
        return {};
    return reader.read();
}

} // namespace PictureLoader
