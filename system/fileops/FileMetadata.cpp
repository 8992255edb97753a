/*
 * Copies a file's metadata from one open descriptor to another: extended attributes, then owner,
 * then permissions, then access and modification times, set last. Any step that fails is passed
 * over without reporting. The creation mask used for the permission check is read once from /proc
 * and cached for the process.
 */
#include "system/fileops/FileMetadata.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <tuple>

#include <sys/xattr.h>
#include <unistd.h>

namespace FileOps {

namespace {

void copyExtendedAttributes(int from, int to)
{
    // A first call with no buffer gives the size the name list needs; zero means there are no
    // attributes.
    const ssize_t size = flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t listed = flistxattr(from, names.data(), size_t(names.size()));
    if (listed <= 0)
        return;
    for (const QByteArray &name : names.left(listed).split('\0')) {
        // Names are NUL-separated, so splitting "a\0b\0" also yields a trailing empty piece, which
        // is skipped here.
        const ssize_t valueSize = name.isEmpty() ? -1 : fgetxattr(from, name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, Qt::Uninitialized);
        const ssize_t read = fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            fsetxattr(to, name.constData(), value.constData(), size_t(read), 0);
    }
}

// The process's file mode creation mask, read without changing it; all
// bits when it cannot be read, so that modes are always set explicitly.
mode_t creationMask()
{
    static const mode_t mask = [] {
        FILE *status = std::fopen("/proc/self/status", "re");
        unsigned int value = 07777;
        char line[128];
        while (status && std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &value) == 1)
                break;
        }
        if (status)
            std::fclose(status);
        return mode_t(value);
    }();
    return mask;
}

} // namespace

void copyMetadata(int from, int to, const struct stat &facts, mode_t createdMode)
{
    copyExtendedAttributes(from, to);
    // Only tried when owner or group differs from the process's own; a refused change is ignored.
    if (facts.st_uid != geteuid() || facts.st_gid != getegid())
        std::ignore = fchown(to, facts.st_uid, facts.st_gid);
    const mode_t wanted = facts.st_mode & 07777;
    // With mask 022 and a file created asking for 0644, 0644 & ~022 is 0644, so no fchmod is
    // needed.
    if ((createdMode & ~creationMask()) != wanted)
        fchmod(to, wanted);
    const timespec times[2] = {facts.st_atim, facts.st_mtim};
    futimens(to, times);
}

} // namespace FileOps
