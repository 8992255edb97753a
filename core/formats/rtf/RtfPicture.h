#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSizeF>

// The data of one \pict group, gathered as the reader goes through it: hex
// digits (anything else between them is ignored) or \bin data. Only PNG
// and JPEG pictures are shown; the data of any other kind is not kept.
//
// A picture whose data passes maxBytes, or whose image would pass
// maxPixels, is dropped, so a file cannot make the reader hold more than
// that for it; a small file can hold a picture of many pixels, so the
// reader also keeps to maxPixelsPerDocument in all.
class RtfPicture {
public:
    static constexpr qsizetype maxBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxPixels = 4096 * 4096;
    static constexpr qint64 maxPixelsPerDocument = 2 * maxPixels;

    enum class Kind { Other, Png, Jpeg };

    void setKind(Kind kind) { kind_ = kind; }
    // Sizes in twips and scales in per cent; what the picture is shown at.
    void setWidthGoal(int twips) { widthGoal_ = twips; }
    void setHeightGoal(int twips) { heightGoal_ = twips; }
    void setScaleX(int percent) { scaleX_ = percent; }
    void setScaleY(int percent) { scaleY_ = percent; }

    void appendHex(QByteArrayView text);
    void appendBinary(QByteArrayView data);

    // A null image when the picture is not shown, or when it would have
    // more than `pixelsLeft` pixels.
    QImage image(qint64 pixelsLeft) const;
    // In pixels; the image's own size where the file gives none.
    QSizeF displaySize(QSize imageSize) const;

private:
    bool keepsData() const { return kind_ != Kind::Other && !tooLarge_; }
    void append(char byte);

    Kind kind_ = Kind::Other;
    int widthGoal_ = 0;
    int heightGoal_ = 0;
    int scaleX_ = 100;
    int scaleY_ = 100;
    QByteArray data_;
    int highNibble_ = -1; // the first digit of a byte, until its second comes
    bool tooLarge_ = false;
};
