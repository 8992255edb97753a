/*
 * Splits and joins '/'-separated paths, as raw bytes or as QString. fileName and parentFolder
 * first drop trailing slashes, so "/a/b/" gives the same answers as "/a/b".
 */
#include "core/files/PathText.h"

namespace PathText {

QByteArray withoutTrailingSlashes(QByteArray path)
{
    // Stopping at one byte keeps "/" from becoming empty.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QByteArray withTrailingSlash(const QByteArray &folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QByteArray fileName(const QByteArray &path)
{
    const QByteArray trimmed = withoutTrailingSlashes(path);
    // With no '/', lastIndexOf gives -1, and mid(0) returns the whole path.
    return trimmed == "/" ? QByteArray() : trimmed.mid(trimmed.lastIndexOf('/') + 1);
}

QByteArray parentFolder(const QByteArray &path)
{
    const QByteArray trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf('/');
    if (slash < 0)
        return ".";
    // A slash at 0 means a name at the root, so its parent is "/" and not an empty string.
    return slash == 0 ? QByteArray("/") : trimmed.left(slash);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return withTrailingSlash(folder) + name;
}

QString joined(const QString &folder, const QString &name)
{
    return withTrailingSlash(folder) + name;
}

} // namespace PathText
