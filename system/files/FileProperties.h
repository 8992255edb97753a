#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <sys/types.h>

// What the properties dialog shows of a file.
struct FileProperties {
    QString name;
    QString folder;
    QString typeDescription;
    qint64 size = 0;
    qint64 sizeOnDisk = 0;
    QDateTime modified;
    QDateTime accessed;
    QDateTime changed; // status change: permissions, owner, links
    QString owner;
    QString group;
    mode_t permissions = 0;             // the nine rwx bits of owner, group and others
    bool permissionsChangeable = false; // the user owns the file (or is root)
};

// Reads the properties of the file at `path` (file system bytes), links
// followed; nothing when it cannot be read.
std::optional<FileProperties> readFileProperties(const QByteArray &path);

// Sets the nine permission bits; the reason on failure.
bool setFilePermissions(const QByteArray &path, mode_t permissions, QString *reason);
