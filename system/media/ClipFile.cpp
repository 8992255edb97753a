/*
 * Reads a clip's bytes, from the program's resources when the path starts with ':' and through
 * readSmallFile with the same size cap otherwise, then hands them to AviClip::load, which parses
 * them and sets its own error text when they are no clip.
 */
#include "system/media/ClipFile.h"

#include "system/files/FileBytes.h"
#include "system/files/FileNameCodec.h"

#include <QFile>

namespace ClipFile {

namespace {

// The program's own resources lie in its memory: reading them cannot block.
std::optional<QByteArray> readBuiltIn(const QString &path)
{
    QFile file(path);
    // A built-in resource larger than the cap is refused just as an oversized file would be.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxClipBytes)
        return std::nullopt;
    return file.readAll();
}

} // namespace

std::optional<AviClip> load(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes =
        path.startsWith(u':') ? readBuiltIn(path) : readSmallFile(FileNameCodec::encode(path), maxClipBytes);
    if (!bytes) {
        // The cap is shown in megabytes: 64 * 1024 * 1024 shifted right by 20 gives 64.
        if (error)
            *error = QStringLiteral("%1 is not a file of at most %2 MB that can be read.")
                         .arg(FileNameCodec::displayText(path))
                         .arg(maxClipBytes >> 20);
        return std::nullopt;
    }
    return AviClip::load(*bytes, error);
}

} // namespace ClipFile
