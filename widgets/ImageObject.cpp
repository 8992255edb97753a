/*
 * Handles image objects in text: both methods fetch the image named by the format from the
 * document's resources, intrinsicSize to size it and drawObject to paint it into the rectangle the
 * layout gives.
 */
#include "widgets/ImageObject.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

QImage imageOf(QTextDocument *document, const QTextImageFormat &format)
{
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    // The resource may be an image, a pixmap or encoded bytes; anything else is read as bytes, and
    // data that cannot be decoded gives a null image.
    switch (resource.typeId()) {
    case QMetaType::QImage:
        return resource.value<QImage>();
    case QMetaType::QPixmap:
        return resource.value<QPixmap>().toImage();
    default:
        return QImage::fromData(resource.toByteArray());
    }
}

} // namespace

QSizeF ImageObject::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.width() > 0;
    const bool hasHeight = image.height() > 0;
    // With both dimensions given, no image is loaded.
    if (hasWidth && hasHeight)
        return QSizeF(image.width(), image.height());
    const QSizeF own = imageOf(document, image).size();
    if (own.isEmpty())
        return QSizeF(hasWidth ? image.width() : 0, hasHeight ? image.height() : 0);
    if (hasWidth)
        return QSizeF(image.width(), own.height() * image.width() / own.width());
    if (hasHeight)
        return QSizeF(own.width() * image.height() / own.height(), image.height());
    return own;
}

void ImageObject::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                             const QTextFormat &format)
{
    const QImage image = imageOf(document, format.toImageFormat());
    // A missing image draws nothing.
    if (!image.isNull())
        painter->drawImage(rect, image);
}
