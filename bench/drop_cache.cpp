// Drops the cached pages of every regular file below the folders it is
// given, so that the next search reads them from the disk: a cold start
// without root rights. Pages other processes have mapped stay.
#include <cstdio>

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

namespace {

int drop(const char *path, const struct stat *, int type, struct FTW *)
{
    if (type != FTW_F)
        return 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: drop-cache FOLDER...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        nftw(argv[i], drop, 64, FTW_PHYS | FTW_MOUNT);
    return 0;
}
