/*
 * Turns 8-bit text into a QString by character set number: a table covers the Windows-1252 range,
 * and the other sets go to Qt's QStringDecoder by name, created on first use and kept per set.
 */
#include "core/WindowsCharsets.h"

namespace {

// What 0x80 to 0x9F stand for in Windows-1252.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The names Qt knows the other character sets by.
const char *encodingName(quint8 charSet)
{
    // Any number not listed gives nullptr, which decode reads as Windows-1252.
    switch (charSet) {
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return nullptr;
    }
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the string is sized up front and written
    // through a raw pointer.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes) {
        // Only 0x80 to 0x9F differ from Latin-1; every other byte is its own code.
        const auto code = uchar(byte);
        *out++ = code >= 0x80 && code < 0xA0 ? windows1252High[code - 0x80] : char16_t(code);
    }
    return text;
}

QString WindowsCharsetDecoder::decode(QByteArrayView bytes, quint8 charSet)
{
    const char *name = encodingName(charSet);
    if (!name)
        return decodeWindows1252(bytes);
    auto found = decoders_.find(charSet);
    if (found == decoders_.end())
        found = decoders_.emplace(charSet, QStringDecoder(name, QStringDecoder::Flag::Stateless)).first;
    // A name Qt cannot decode leaves an invalid decoder in the map; it stays there, so the lookup
    // is not retried and the text falls back to Windows-1252.
    if (!found->second.isValid())
        return decodeWindows1252(bytes);
    return found->second.decode(bytes);
}
