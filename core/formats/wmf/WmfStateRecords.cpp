#include "core/formats/wmf/WmfStateRecords.h"

#include "core/formats/wmf/WmfFunction.h"

#include <optional>

namespace {

constexpr quint16 transparentBackground = 1;
constexpr quint16 windingFill = 2;

// Records keep a point as y, then x.
QPointF pointAt(const WmfRecord &record, qsizetype index)
{
    return QPointF(record.signedWord(index + 1), record.signedWord(index));
}

QSizeF extentAt(const WmfRecord &record, qsizetype index)
{
    return QSizeF(record.signedWord(index + 1), record.signedWord(index));
}

void playMappingRecord(WmfPlayback &playback, const WmfRecord &record)
{
    WmfMapping &mapping = playback.change(WmfPlayback::MappingChange).mapping;
    switch (record.function()) {
    case WmfFunction::setMapMode:
        mapping.setMode(record.word(0));
        break;
    case WmfFunction::setWindowOrg:
        mapping.setWindowOrigin(pointAt(record, 0));
        break;
    case WmfFunction::setWindowExt:
        mapping.setWindowExtent(extentAt(record, 0));
        break;
    case WmfFunction::setViewportOrg:
        mapping.setViewportOrigin(pointAt(record, 0));
        break;
    case WmfFunction::setViewportExt:
        mapping.setViewportExtent(extentAt(record, 0));
        break;
    case WmfFunction::offsetWindowOrg:
        mapping.offsetWindowOrigin(pointAt(record, 0));
        break;
    case WmfFunction::offsetViewportOrg:
        mapping.offsetViewportOrigin(pointAt(record, 0));
        break;
    case WmfFunction::scaleWindowExt: // y denominator, y numerator, x denominator, x numerator
        mapping.scaleWindowExtent(record.signedWord(3), record.signedWord(2), record.signedWord(1),
                                  record.signedWord(0));
        break;
    case WmfFunction::scaleViewportExt:
        mapping.scaleViewportExtent(record.signedWord(3), record.signedWord(2), record.signedWord(1),
                                    record.signedWord(0));
        break;
    }
}

bool isMappingRecord(quint16 function)
{
    switch (function) {
    case WmfFunction::setMapMode:
    case WmfFunction::setWindowOrg:
    case WmfFunction::setWindowExt:
    case WmfFunction::setViewportOrg:
    case WmfFunction::setViewportExt:
    case WmfFunction::offsetWindowOrg:
    case WmfFunction::offsetViewportOrg:
    case WmfFunction::scaleWindowExt:
    case WmfFunction::scaleViewportExt:
        return true;
    default:
        return false;
    }
}

void playContextRecord(WmfPlayback &playback, const WmfRecord &record)
{
    switch (record.function()) {
    case WmfFunction::saveDc:
        playback.deviceContext().save();
        break;
    case WmfFunction::restoreDc:
        if (playback.deviceContext().restore(record.signedWord(0)))
            playback.change(WmfPlayback::AllChanges);
        break;
    case WmfFunction::setBkColor:
        playback.change(WmfPlayback::BackgroundChange).backgroundColour = record.colour(0);
        break;
    case WmfFunction::setBkMode:
        playback.change(WmfPlayback::BackgroundChange).opaqueBackground = record.word(0) != transparentBackground;
        break;
    case WmfFunction::setPolyFillMode:
        playback.change(0).fillRule = record.word(0) == windingFill ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case WmfFunction::setTextAlign:
        playback.change(0).textAlign = record.word(0);
        break;
    case WmfFunction::setTextColor: // the text's pen
        playback.change(WmfPlayback::PenChange).textColour = record.colour(0);
        break;
    case WmfFunction::moveTo:
        playback.change(0).position = pointAt(record, 0).toPoint();
        break;
    }
}

// The parameter words a state record needs; nothing for other records.
std::optional<qsizetype> wordsNeeded(quint16 function)
{
    switch (function) {
    case WmfFunction::saveDc:
        return 0;
    case WmfFunction::setMapMode:
    case WmfFunction::restoreDc:
    case WmfFunction::setBkMode:
    case WmfFunction::setPolyFillMode:
    case WmfFunction::setTextAlign:
        return 1;
    case WmfFunction::setWindowOrg:
    case WmfFunction::setWindowExt:
    case WmfFunction::setViewportOrg:
    case WmfFunction::setViewportExt:
    case WmfFunction::offsetWindowOrg:
    case WmfFunction::offsetViewportOrg:
    case WmfFunction::setBkColor:
    case WmfFunction::setTextColor:
    case WmfFunction::moveTo:
        return 2;
    case WmfFunction::scaleWindowExt:
    case WmfFunction::scaleViewportExt:
        return 4;
    default:
        return std::nullopt;
    }
}

} // namespace

bool playStateRecord(WmfPlayback &playback, const WmfRecord &record)
{
    const std::optional<qsizetype> needed = wordsNeeded(record.function());
    if (!needed)
        return false;
    if (!record.hasWords(*needed))
        return true;
    if (isMappingRecord(record.function()))
        playMappingRecord(playback, record);
    else
        playContextRecord(playback, record);
    return true;
}
