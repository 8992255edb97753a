#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// How the frames of a clip's video stream are stored.
struct AviFrameFormat {
    QSize size;
    bool bottomUp = true; // the first row in the data is the bottom one
    int bitsPerPixel = 0; // 8, 16 (5-5-5), 24 or 32 when uncompressed; 8 for RLE8
    bool rle8 = false;
    QList<QRgb> palette; // 256 entries; those the file lacks are black
};

// An animation clip read from a RIFF AVI file: the first video stream, with
// uncompressed or RLE8 frames. Other streams (sound) are ignored.
//
// Malformed input never reads outside the bytes: a file without a usable
// video stream is refused, and a frame whose data is short or wrong leaves
// the pixels it does not reach as the previous frame had them.
class AviClip {
public:
    static constexpr int maxDimension = 4096;
    static constexpr int maxFrames = 10000; // frames past this are dropped

    static std::optional<AviClip> load(const QByteArray &bytes, QString *error = nullptr);

    int frameCount() const { return int(frames_.size()); }
    int frameIntervalMs() const { return intervalMs_; }
    QSize frameSize() const { return format_.size; }
    const AviFrameFormat &format() const { return format_; }

    // The picture of frame `index` as RGB32, or a null image when the index
    // is out of range. Frames draw over the one before them (RLE8 frames may
    // skip pixels), so a frame is reached by decoding every frame up to it;
    // asking for frames in order decodes each one once. The decoded frame is
    // kept in the clip, so one clip is not for two threads at once.
    QImage frame(int index) const;

private:
    AviClip() = default;
    void restartCanvas() const;

    AviFrameFormat format_;
    QList<QByteArray> frames_; // the data of each frame chunk
    int intervalMs_ = 100;

    mutable QImage canvas_;
    mutable int canvasFrame_ = -1;
};
