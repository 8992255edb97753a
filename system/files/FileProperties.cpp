/*
 * Gathers what stat reports about a path, with names for its owner and group, and changes only its
 * nine permission bits, keeping the other mode bits.
 */
#include "system/files/FileProperties.h"

#include "core/files/PathText.h"
#include "system/files/FileNameCodec.h"

#include <QMimeDatabase>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QDateTime fromTimespec(const timespec &time)
{
    // Nanoseconds are cut to whole milliseconds: a tv_nsec of 999999999 adds 999 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

QString userName(uid_t uid)
{
    const passwd *entry = getpwuid(uid);
    // A uid with no passwd entry is shown as its number, such as 1001.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group *entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

} // namespace

std::optional<FileProperties> readFileProperties(const QByteArray &path)
{
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return std::nullopt;
    FileProperties properties;
    properties.name = FileNameCodec::decode(PathText::fileName(path));
    properties.folder = FileNameCodec::decode(PathText::parentFolder(path));
    properties.typeDescription = QMimeDatabase().mimeTypeForFile(FileNameCodec::decode(path)).comment();
    properties.size = info.st_size;
    // st_blocks counts 512-byte units whatever the file system's block size: 8 blocks give 4096
    // bytes.
    properties.sizeOnDisk = qint64(info.st_blocks) * 512;
    properties.modified = fromTimespec(info.st_mtim);
    properties.accessed = fromTimespec(info.st_atim);
    properties.changed = fromTimespec(info.st_ctim);
    properties.owner = userName(info.st_uid);
    properties.group = groupName(info.st_gid);
    // Setuid, setgid and sticky bits are dropped here.
    properties.permissions = info.st_mode & 0777;
    // Root or the file's owner counts as able to change them; no other right is checked.
    properties.permissionsChangeable = geteuid() == 0 || geteuid() == info.st_uid;
    return properties;
}

bool setFilePermissions(const QByteArray &path, mode_t permissions, QString *reason)
{
    struct stat info {};
    // The current mode is read first so the file type and the setuid, setgid and sticky bits
    // survive; either call failing leaves errno for the reason.
    if (stat(path.constData(), &info) != 0
        || chmod(path.constData(), (info.st_mode & ~mode_t(0777)) | permissions) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
