#pragma once

#include "core/formats/wmf/WmfFrame.h"
#include "core/formats/wmf/WmfHeader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <optional>

// A Windows metafile, played onto a QPainter.
//
// Every byte may come from a stranger's disk. Reading checks the headers
// and the first record; playing walks the records again, each checked
// against the file before it is used, and stops at the first one that lies
// about its size. Memory stays within the file's size and fixed caps (the
// object table grows only as objects come, bitmaps are sampled down), and
// time within an allowance of work, a fixed one plus a share for each byte
// of the file: a drawing that would cost more than is left is left out
// (see WmfPlayback.h).
class WmfPicture {
public:
    static constexpr int maxSide = 16384;

    // Nothing when the headers are not there whole, when the first record
    // is broken, or when the picture has no extent.
    static std::optional<WmfPicture> read(QByteArray bytes);

    // Pixels at 96 an inch: the placeable header's bounding box in its
    // units per inch, or a plain metafile's window at 1440 units an inch or
    // what it draws (see WmfFrame.h); scaled down to maxSide when a side is
    // longer.
    QSize size() const { return frame_.size; }

    // Draws the picture with its top-left corner at the painter's origin,
    // at size(), clipped to it. The painter's state is left as it was.
    void render(QPainter &painter) const;
    // The picture drawn on white into an image of `imageSize`, which clips it.
    QImage drawnOnWhite(QSize imageSize) const;

private:
    WmfPicture(QByteArray bytes, const WmfHeader &header, const WmfFrame &frame);

    QByteArrayView records() const;

    QByteArray bytes_;
    WmfHeader header_;
    WmfFrame frame_;
};
