#include "core/formats/wmf/WmfObjectRecords.h"

#include "core/formats/bitmap/DibImage.h"
#include "core/formats/wmf/WmfClipRecords.h"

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

void selectIntoContext(WmfPlayback &playback, const WmfObject &object)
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

void playCreatePenIndirect(WmfPlayback &playback, const WmfRecord &record)
{
    playback.objects().add(readWmfPen(record));
}

void playCreateBrushIndirect(WmfPlayback &playback, const WmfRecord &record)
{
    playback.objects().add(readWmfBrush(record));
}

void playCreateFontIndirect(WmfPlayback &playback, const WmfRecord &record)
{
    playback.objects().add(readWmfFont(record, playback.textDecoders()));
}

void playDibCreatePatternBrush(WmfPlayback &playback, const WmfRecord &record)
{
    playback.objects().add(readWmfPatternBrush(record));
}

// The bitmap is a device-dependent one, which is not read.
void playCreatePatternBrush(WmfPlayback &playback, const WmfRecord &)
{
    playback.objects().add(WmfBrush{WmfBrush::Kind::Solid, Qt::black, Qt::SolidPattern, {}});
}

void playCreatePalette(WmfPlayback &playback, const WmfRecord &)
{
    playback.objects().add(WmfPalette{});
}

void playCreateRegion(WmfPlayback &playback, const WmfRecord &record)
{
    playback.objects().add(readWmfRegion(record));
}

void playSelectObject(WmfPlayback &playback, const WmfRecord &record)
{
    if (const WmfObject *object = playback.objects().find(record.word(0)))
        selectIntoContext(playback, *object);
}

void playDeleteObject(WmfPlayback &playback, const WmfRecord &record)
{
    playback.objects().remove(record.word(0));
}
