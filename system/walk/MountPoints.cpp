/*
 * Builds the list of browsable mount paths from Qt's mounted volumes, skipping volumes Qt marks
 * invalid, repeated root paths and those the folder reader counts as pseudo file systems.
 */
#include "system/walk/MountPoints.h"

#include "system/files/FileNameCodec.h"
#include "system/walk/FolderReader.h"

#include <QStorageInfo>

QStringList browsableMountPoints()
{
    // Seeding with "/" puts it first even if Qt lists it later, where the duplicate check drops
    // it.
    QStringList mounts{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || mounts.contains(root))
            continue;
        if (FolderReader::isOnPseudoFileSystem(FileNameCodec::encode(root)))
            continue;
        mounts.append(root);
    }
    return mounts;
}
