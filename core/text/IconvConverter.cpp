#include "core/text/IconvConverter.h"

#include <QSysInfo>
#include <QVarLengthArray>

#include <iconv.h>

namespace {

const iconv_t invalidHandle = reinterpret_cast<iconv_t>(-1);

// UTF-16 in the order of the host's char16_t.
constexpr const char *hostUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// A character of these code pages is at most two bytes, which never make
// more than two UTF-16 units; callers convert a few bytes at a time.
constexpr qsizetype unitsPerByte = 2;

} // namespace

IconvConverter::IconvConverter(const char *encoding)
    : handle_(iconv_open(hostUtf16, encoding))
{
}

IconvConverter::~IconvConverter()
{
    if (isValid())
        iconv_close(static_cast<iconv_t>(handle_));
}

bool IconvConverter::isValid() const
{
    return static_cast<iconv_t>(handle_) != invalidHandle;
}

std::optional<QString> IconvConverter::convert(QByteArrayView bytes) const
{
    if (!isValid())
        return std::nullopt;
    const auto handle = static_cast<iconv_t>(handle_);
    iconv(handle, nullptr, nullptr, nullptr, nullptr); // a fresh shift state
    QVarLengthArray<char16_t, 16> units(unitsPerByte * bytes.size() + 2);
    char *in = const_cast<char *>(bytes.data()); // iconv's signature; it never writes the input
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(units.data());
    size_t outLeft = size_t(units.size()) * sizeof(char16_t);
    if (iconv(handle, &in, &inLeft, &out, &outLeft) == size_t(-1)
        || iconv(handle, nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return std::nullopt;
    const qsizetype written = (units.size() * qsizetype(sizeof(char16_t)) - qsizetype(outLeft)) / 2;
    return QString(reinterpret_cast<const QChar *>(units.constData()), written);
}
