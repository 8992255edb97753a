// libFuzzer entry point for the readers of the search's criteria texts: the
// input is split at its first NUL into a criteria text and a file name.
// The text is read as a name pattern and as a size value; the name and a
// length taken from the input are tested against them.
#include "core/criteria/NamePattern.h"
#include "core/criteria/NumberText.h"
#include "core/criteria/SizeRule.h"
#include "core/text/TextDecoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString criteria = decodeUtf8(split < 0 ? bytes : bytes.first(split));
    const QString name = split < 0 ? QString() : decodeUtf8(bytes.sliced(split + 1));

    NamePattern(criteria).matches(name);

    qint64 length = 0;
    std::memcpy(&length, data, std::min(size, sizeof length));
    const double value = readLeadingNumber(criteria);
    for (int unit = -1; unit <= 2; ++unit) {
        const double limit = SizeRule::limitInBytes(value, unit);
        for (const char *mode : {"", "at most", "at least", "equal to"})
            SizeRule::passes(QString::fromLatin1(mode), limit, length);
    }
    SizeRule::roundedLength(length);
    return 0;
}
