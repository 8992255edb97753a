// libFuzzer entry point for the metafile renderer: any bytes go in, and
// whatever reads is drawn the way the picture loader draws it, onto an
// image no larger than 256 pixels a side.
#include "core/formats/wmf/WmfPicture.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {

constexpr QSize maxImage(256, 256);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The raw bytes are not copied, so a read past the input is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto picture = WmfPicture::read(bytes))
        picture->drawnOnWhite(picture->size().boundedTo(maxImage));
    return 0;
}
