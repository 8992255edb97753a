/*
 * Reads the whole file, then sends metafiles to WmfPicture and everything else to QImageReader
 * over an in-memory buffer. Either path is refused when its declared size, at four bytes a pixel,
 * passes maxPictureMegabytes.
 */
#include "system/media/PictureLoader.h"

#include "core/formats/wmf/WmfPicture.h"
#include "system/files/FileBytes.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureLoader {

namespace {

bool fitsTheCap(QSize size)
{
    // Four bytes a pixel against the cap in bytes, computed in qint64 so the product cannot
    // overflow int. For example, 8192 by 8192 gives 268435456, exactly 256 << 20, so it just fits.
    return qint64(size.width()) * size.height() * 4 <= qint64(maxPictureMegabytes) << 20;
}

// A metafile drawn at the size its header gives, on white.
QImage drawMetafile(QByteArray bytes)
{
    const std::optional<WmfPicture> picture = WmfPicture::read(std::move(bytes));
    if (!picture || picture->size().isEmpty() || !fitsTheCap(picture->size()))
        return {};
    return picture->drawnOnWhite(picture->size());
}

} // namespace

QImage load(const QByteArray &nativePath)
{
    std::optional<QByteArray> bytes = readFileBytes(nativePath);
    if (!bytes)
        return {};
    // Qt reads no metafiles.
    if (startsLikeWmf(*bytes))
        return drawMetafile(std::move(*bytes));
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt's own limit, in megabytes, still guards the decoding where the header gives no size.
    QImageReader::setAllocationLimit(maxPictureMegabytes);
    QImageReader reader(&buffer);
    // Reading the declared size looks at the header only. An invalid size skips this check and
    // leaves the refusal to the allocation limit.
    const QSize declared = reader.size();
    if (declared.isValid() && !fitsTheCap(declared))
        return {};
    return reader.read();
}

} // namespace PictureLoader
