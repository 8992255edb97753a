// libFuzzer entry point for the AVI reader: any bytes go in, and every frame
// of whatever loads is decoded.
#include "core/formats/avi/AviClip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The raw bytes are not copied, so a read past the input is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto clip = AviClip::load(bytes)) {
        for (int i = 0; i < clip->frameCount(); ++i)
            clip->frame(i);
    }
    return 0;
}
