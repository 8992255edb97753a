/*
 * Evaluates the size criterion: limitInBytes turns the typed value and unit into a byte limit, and
 * passes compares a file's length with that limit in the way the comparison text chooses.
 */
#include "core/criteria/SizeRule.h"

namespace SizeRule {

double limitInBytes(double value, int unitIndex)
{
    double limit = value;
    for (int step = 1; step <= unitIndex; ++step)
        limit *= 1000;
    return limit;
}

qint64 roundedLength(qint64 length)
{
    qint64 scale = 1;
    while (length / scale >= 10)
        scale *= 10;
    return length / scale * scale;
}

bool comparesLength(QStringView mode)
{
    return mode == u"at most" || mode == u"at least" || mode == u"equal to";
}

bool passes(QStringView mode, double limit, qint64 length)
{
    const double bytes = double(length);
    if (mode == u"at most")
        return bytes <= limit;
    if (mode == u"at least")
        return bytes >= limit;
    if (mode == u"equal to")
        return double(roundedLength(length)) == limit;
    return true;
}

} // namespace SizeRule
