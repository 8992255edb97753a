#include "system/PictureLoader.h"

#include "system/FileBytes.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureLoader {

QImage load(const QByteArray &nativePath)
{
    std::optional<QByteArray> bytes = readFileBytes(nativePath);
    if (!bytes)
        return {};
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader::setAllocationLimit(maxPictureMegabytes);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() * 4 > qint64(maxPictureMegabytes) << 20)
        return {};
    return reader.read();
}

} // namespace PictureLoader
