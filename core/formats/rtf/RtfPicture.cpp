/*
 * Collects a picture's bytes from hex text or \bin data, decodes them only when asked, and works
 * out its display size. A hex digit waits in highNibble_ for its partner, so a byte split across
 * text runs still joins. Once the data passes maxBytes it is freed and no more is kept. image
 * reads the header's size before decoding, so an oversized picture is never decoded.
 */
#include "core/formats/rtf/RtfPicture.h"

#include "core/formats/rtf/RtfProperties.h"
#include "core/text/HexDigit.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

constexpr int maxScalePercent = 1000;

// A size the file gives in twips, scaled, in pixels; 0 when it gives none.
qreal scaledPixels(int twips, int percent)
{
    if (twips <= 0)
        return 0;
    // 1440 twips at 50% is 1440 / 15 * 50 / 100 = 48 pixels; the scale is kept to 1..1000%.
    return qreal(clampedTwips(twips)) / twipsPerPixel * std::clamp(percent, 1, maxScalePercent) / 100;
}

} // namespace

void RtfPicture::appendHex(QByteArrayView text)
{
    if (!keepsData())
        return;
    for (const char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            continue;
        if (highNibble_ < 0) {
            highNibble_ = digit;
        } else {
            // Digits 4 then 1 make byte 0x41.
            append(char(highNibble_ << 4 | digit));
            highNibble_ = -1;
        }
    }
}

void RtfPicture::appendBinary(QByteArrayView data)
{
    if (!keepsData())
        return;
    for (const char byte : data)
        append(byte);
}

void RtfPicture::append(char byte)
{
    if (data_.size() >= maxBytes) {
        tooLarge_ = true;
        data_ = QByteArray();
        return;
    }
    data_.append(byte);
}

QImage RtfPicture::image(qint64 pixelsLeft) const
{
    if (!keepsData() || data_.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data_);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind_ == Kind::Png ? "png" : "jpeg");
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!size.isValid() || pixels > std::min(maxPixels, pixelsLeft))
        return {};
    return reader.read();
}

QSizeF RtfPicture::displaySize(QSize imageSize) const
{
    const qreal width = scaledPixels(widthGoal_, scaleX_);
    const qreal height = scaledPixels(heightGoal_, scaleY_);
    return {width > 0 ? width : imageSize.width(), height > 0 ? height : imageSize.height()};
}
