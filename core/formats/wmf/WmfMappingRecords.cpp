/*
 * Turns the records that set the mapping mode, the window or the viewport into calls on a
 * WmfMapping. Each record's words are read in the reverse of the order of the values they set. The
 * caller passes every record and learns from the result whether it was one of these.
 */
#include "core/formats/wmf/WmfMappingRecords.h"

#include "core/formats/wmf/WmfFunction.h"

namespace {

// Records keep a point or an extent as y, then x.
bool setPoint(WmfMapping &mapping, void (WmfMapping::*set)(QPointF), const WmfRecord &record)
{
    // Word 0 is y and word 1 is x, so words -50, 200 set the point (200, -50). A short record is
    // still reported as handled.
    if (record.hasWords(2))
        (mapping.*set)(QPointF(record.signedWord(1), record.signedWord(0)));
    return true;
}

bool setExtent(WmfMapping &mapping, void (WmfMapping::*set)(QSizeF), const WmfRecord &record)
{
    if (record.hasWords(2))
        (mapping.*set)(QSizeF(record.signedWord(1), record.signedWord(0)));
    return true;
}

// Both scale records hold the y denominator, y numerator, x denominator and
// x numerator, in that order.
bool scale(WmfMapping &mapping, void (WmfMapping::*scaleExtent)(int, int, int, int), const WmfRecord &record)
{
    // The x numerator is word 3, the x denominator word 2, the y numerator word 1 and the y
    // denominator word 0.
    if (record.hasWords(4))
        (mapping.*scaleExtent)(record.signedWord(3), record.signedWord(2), record.signedWord(1), record.signedWord(0));
    return true;
}

} // namespace

bool applyWmfMappingRecord(WmfMapping &mapping, const WmfRecord &record)
{
    using namespace WmfFunction;
    switch (record.function()) {
    case setMapMode:
        // The mode word is read unsigned, and setMode ignores values it does not know.
        if (record.hasWords(1))
            mapping.setMode(record.word(0));
        return true;
    case setWindowOrg:
        return setPoint(mapping, &WmfMapping::setWindowOrigin, record);
    case offsetWindowOrg:
        return setPoint(mapping, &WmfMapping::offsetWindowOrigin, record);
    case setViewportOrg:
        return setPoint(mapping, &WmfMapping::setViewportOrigin, record);
    case offsetViewportOrg:
        return setPoint(mapping, &WmfMapping::offsetViewportOrigin, record);
    case setWindowExt:
        return setExtent(mapping, &WmfMapping::setWindowExtent, record);
    case setViewportExt:
        return setExtent(mapping, &WmfMapping::setViewportExtent, record);
    case scaleWindowExt:
        return scale(mapping, &WmfMapping::scaleWindowExtent, record);
    case scaleViewportExt:
        return scale(mapping, &WmfMapping::scaleViewportExtent, record);
    default:
        // False tells the caller the record is of another kind and is left for other players.
        return false;
    }
}
