#include "core/formats/wmf/WmfObjectRecords.h"

#include "core/formats/bitmap/DibImage.h"
#include "core/formats/wmf/WmfClipRecords.h"
#include "core/formats/wmf/WmfFunction.h"

namespace {

// Patterns are small tiles; a larger bitmap is sampled down to this, which
// also bounds what the saved states can hold.
constexpr qint64 maxPatternPixels = 64 * 64;

// A pattern that cannot be read paints black, as a brush that cannot be
// made does. Decoding is work: a file may select the same pattern over and
// over.
WmfBrush patternBrush(WmfPlayback &playback, const WmfPatternBrush &source)
{
    const auto dib = decodeDib(source.bitmap, source.paletteIndexes, maxPatternPixels);
    if (!dib)
        return WmfBrush{WmfBrush::Kind::Solid, Qt::black, Qt::SolidPattern, {}};
    playback.charge(qint64(dib->image.width()) * dib->image.height());
    return WmfBrush{WmfBrush::Kind::Pattern, Qt::black, Qt::TexturePattern, dib->image};
}

void selectObject(WmfPlayback &playback, const WmfObject &object)
{
    if (const auto *pen = std::get_if<WmfPen>(&object))
        playback.change(WmfPlayback::PenChange).pen = *pen;
    else if (const auto *brush = std::get_if<WmfBrush>(&object))
        playback.change(WmfPlayback::BrushChange).brush = *brush;
    else if (const auto *pattern = std::get_if<WmfPatternBrush>(&object))
        playback.change(WmfPlayback::BrushChange).brush = patternBrush(playback, *pattern);
    else if (const auto *font = std::get_if<WmfFont>(&object))
        playback.change(WmfPlayback::FontChange).font = *font;
    else if (const auto *region = std::get_if<WmfRegion>(&object))
        clipToRegion(playback, region);
}

} // namespace

bool playObjectRecord(WmfPlayback &playback, const WmfRecord &record)
{
    if (auto object = readWmfObject(record, playback.textDecoders())) {
        playback.objects().add(std::move(*object));
        return true;
    }
    switch (record.function()) {
    case WmfFunction::selectObject:
        if (const WmfObject *object = playback.objects().find(record.word(0)); object && record.hasWords(1))
            selectObject(playback, *object);
        return true;
    case WmfFunction::deleteObject:
        if (record.hasWords(1))
            playback.objects().remove(record.word(0));
        return true;
    default:
        return false;
    }
}
