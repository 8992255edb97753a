// libFuzzer entry point for the viewer's picture loading: any bytes, as a
// file, go through the loader as a double click on a picture sends them:
// metafiles to our renderer, everything else to Qt's image readers, each
// with its size checked before any pixel is allocated.
#include "system/media/PictureLoader.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // image plug-ins and fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file in memory, read through its path as the viewer reads one.
    const int fd = memfd_create("picture", 0);
    if (fd < 0 || write(fd, data, size) != ssize_t(size))
        return 0;
    PictureLoader::load(QByteArray("/proc/self/fd/") + QByteArray::number(fd));
    close(fd);
    return 0;
}
