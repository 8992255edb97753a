#pragma once

#include "core/formats/avi/AviClip.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

// Shows an AVI clip (see AviClip) and plays it at the clip's frame rate.
// The frame is drawn centred; the rest of the control lets the parent's
// background show through.
class AnimationControl : public QWidget {
    Q_OBJECT

public:
    explicit AnimationControl(QWidget *parent = nullptr);

    // Opens a clip from any path QFile reads, Qt resources included, and
    // shows its first frame. On failure the control is left empty and every
    // call below does nothing.
    bool open(const QString &path);

    // Plays the frames `fromFrame` to `toFrame` (-1: the last one), `repeat`
    // times (negative: without end; 0 counts as once), then stops on the last
    // frame played. With `fromFrame` equal to `toFrame` the frame is only
    // shown. Frame numbers past the clip are taken as its last frame; a range
    // that runs backwards changes nothing.
    void play(int fromFrame = 0, int toFrame = -1, int repeat = -1);
    void stop();

    bool isPlaying() const;
    int currentFrame() const { return current_; } // -1 when no clip is open

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showFrame(int index);
    void advance();

    std::optional<AviClip> clip_;
    QTimer timer_;
    QImage shown_;
    int current_ = -1;
    int first_ = 0;
    int last_ = 0;
    int repeatsLeft_ = 0; // -1: without end
};
