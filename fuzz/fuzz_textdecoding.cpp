// libFuzzer entry point for text decoding: any bytes are decoded as UTF-8
// whole, and must give the characters, and the byte offsets of characters,
// that the plain reference decoder gives.
#include "ReferenceUtf8.h"
#include "core/text/TextDecoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<std::size_t> starts;
    const std::vector<char32_t> expected = referenceUtf8(data, size, &starts);
    const QString text = decodeUtf8(bytes);
    std::size_t character = 0;
    for (qsizetype unit = 0; unit < text.size(); ++character) {
        if (character >= expected.size())
            std::abort();
        const char32_t code = text[unit].isHighSurrogate() && unit + 1 < text.size() && text[unit + 1].isLowSurrogate()
            ? QChar::surrogateToUcs4(text[unit], text[unit + 1])
            : char32_t(text[unit].unicode());
        if (code != expected[character])
            std::abort();
        unit += code > 0xFFFF ? 2 : 1;
    }
    if (character != expected.size())
        std::abort();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (utf8ByteOffset(bytes, qint64(i)) != qint64(starts[i]))
            std::abort();
    }
    if (utf8ByteOffset(bytes, qint64(starts.size())) != qint64(size))
        std::abort();
    return 0;
}
