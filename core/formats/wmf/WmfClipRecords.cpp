#include "core/formats/wmf/WmfClipRecords.h"

namespace {

// Each exclusion can split the clip into more rectangles, and every later
// change of the clip costs as many; past this many an exclusion is left out.
constexpr int maxClipRects = 256;

QRect clipRect(WmfPlayback &playback, const WmfRecord &record)
{
    // bottom, right, top, left
    return playback.deviceRect(record.signedWord(3), record.signedWord(2), record.signedWord(1), record.signedWord(0));
}

} // namespace

void playIntersectClipRect(WmfPlayback &playback, const WmfRecord &record)
{
    const QRect rect = clipRect(playback, record);
    std::optional<QRegion> &clip = playback.change(WmfPlayback::ClipChange).clip;
    clip = clip ? *clip & rect : QRegion(rect);
}

void playExcludeClipRect(WmfPlayback &playback, const WmfRecord &record)
{
    const QRegion current = playback.state().clip.value_or(QRegion(playback.pictureRect()));
    const QRegion excluded = current - clipRect(playback, record);
    if (excluded.rectCount() <= maxClipRects)
        playback.change(WmfPlayback::ClipChange).clip = excluded;
}

void playOffsetClipRgn(WmfPlayback &playback, const WmfRecord &record)
{
    if (!playback.state().clip)
        return;
    // The offset in logical units, as far apart as the mapping puts them.
    const QPoint offset = playback.toDevice(record.signedWord(1), record.signedWord(0)) - playback.toDevice(0, 0);
    playback.change(WmfPlayback::ClipChange).clip->translate(offset);
}

void playSelectClipRegion(WmfPlayback &playback, const WmfRecord &record)
{
    const WmfObject *object = playback.objects().find(record.word(0));
    clipToRegion(playback, object ? std::get_if<WmfRegion>(object) : nullptr);
}

void clipToRegion(WmfPlayback &playback, const WmfRegion *region)
{
    std::optional<QRegion> &clip = playback.change(WmfPlayback::ClipChange).clip;
    if (region)
        clip = QRegion(playback.deviceRect(region->left, region->top, region->right, region->bottom));
    else
        clip.reset();
}
