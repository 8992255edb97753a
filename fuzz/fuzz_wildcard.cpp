// libFuzzer entry point for wildcard matching: the input is split at its
// first NUL into a text and a pattern, both read as UTF-8 with escapes.
#include "core/criteria/WildcardMatch.h"
#include "core/text/TextDecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString text = decodeText(split < 0 ? bytes : bytes.first(split));
    const QString pattern = split < 0 ? QString() : decodeText(bytes.sliced(split + 1));
    wildcardMatch(text, pattern);
    return 0;
}
