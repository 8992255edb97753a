/*
 * Plays an opened clip by stepping a timer through the frame range chosen by play(). Each timeout
 * calls advance(), which shows the next frame or, at the end of the range, counts down
 * repeatsLeft_ and either stops on the last frame or starts again from first_. showFrame keeps the
 * frame's image in shown_, and paintEvent draws it centred. Nothing plays until open() has loaded
 * a clip.
 */
#include "widgets/AnimationControl.h"

#include "system/media/ClipFile.h"

#include <QPainter>

#include <algorithm>

AnimationControl::AnimationControl(QWidget *parent)
    : QWidget(parent)
{
    connect(&timer_, &QTimer::timeout, this, &AnimationControl::advance);
}

bool AnimationControl::open(const QString &path)
{
    stop();
    clip_ = ClipFile::load(path);
    // Back to -1 first, so currentFrame() reports no clip unless showFrame runs below.
    current_ = -1;
    shown_ = QImage();
    if (clip_)
        showFrame(0);
    else
        update();
    updateGeometry();
    return clip_.has_value();
}

void AnimationControl::play(int fromFrame, int toFrame, int repeat)
{
    if (!clip_)
        return;
    const int lastFrame = clip_->frameCount() - 1;
    const int first = std::clamp(fromFrame, 0, lastFrame);
    // A negative toFrame means the clip's last frame.
    const int last = toFrame < 0 ? lastFrame : std::min(toFrame, lastFrame);
    if (last < first)
        return;
    stop();
    first_ = first;
    last_ = last;
    showFrame(first_);
    // A single frame is only shown, with no timer started.
    if (first_ == last_)
        return;
    // For example, repeat 0 becomes 1 and the range plays once. -1 loops without end because
    // advance() never counts it down to 0.
    repeatsLeft_ = repeat < 0 ? -1 : std::max(repeat, 1);
    timer_.start(clip_->frameIntervalMs());
}

void AnimationControl::stop()
{
    timer_.stop();
}

bool AnimationControl::isPlaying() const
{
    return timer_.isActive();
}

QSize AnimationControl::sizeHint() const
{
    return clip_ ? clip_->frameSize() : QSize(0, 0);
}

void AnimationControl::paintEvent(QPaintEvent *)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    const QPoint topLeft((width() - shown_.width()) / 2, (height() - shown_.height()) / 2);
    painter.drawImage(topLeft, shown_);
}

void AnimationControl::showFrame(int index)
{
    current_ = index;
    shown_ = clip_->frame(index);
    update();
}

void AnimationControl::advance()
{
    if (current_ < last_) {
        showFrame(current_ + 1);
        return;
    }
    if (repeatsLeft_ > 0)
        --repeatsLeft_;
    if (repeatsLeft_ == 0)
        stop();
    else
        showFrame(first_);
}
