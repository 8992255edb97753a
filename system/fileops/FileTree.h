#pragma once

// GIO before any Qt header (see GioObjects.h).
#include "system/desktop/GioObjects.h"

#include "core/files/PathText.h"
#include "system/fileops/StepResult.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

#include <sys/stat.h>

// Facts about files and the steps on whole trees of them that moves,
// copies and deletes are made of. Paths are file system bytes.
namespace FileOps {

// The file's own facts, not those of what a symbolic link points to.
std::optional<struct stat> linkStat(const QByteArray &path);
bool exists(const QByteArray &path);
bool isFolder(const std::optional<struct stat> &facts);
bool sameFile(const struct stat &a, const struct stat &b);
QDateTime modifiedTime(const struct stat &facts);
// The absolute path with every link and "." or ".." resolved.
std::optional<QByteArray> realPath(const QByteArray &path);

// Random letters and digits, to make a hidden work name unique.
QByteArray randomToken();

// Calls `visit` with the path of every entry directly in `folder`, until
// one visit fails.
template <typename Visit>
StepResult forEachChild(const QByteArray &folder, GCancellable *cancellable, Visit visit)
{
    GError *error = nullptr;
    const GOwned<GFile> file = fileAt(folder);
    const GOwned<GFileEnumerator> children(g_file_enumerate_children(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_NAME, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable, &error));
    if (!children)
        return StepResult::fromGError(error);
    while (GFileInfo *info = g_file_enumerator_next_file(children.get(), cancellable, &error)) {
        const GOwned<GFileInfo> owned(info);
        const StepResult visited = visit(PathText::joined(folder, QByteArray(g_file_info_get_name(info))));
        if (!visited.ok())
            return visited;
    }
    return error ? StepResult::fromGError(error) : StepResult::done();
}

// Removes `path`, a folder with all it holds.
StepResult removeTree(const QByteArray &path, GCancellable *cancellable);

// The bytes of the regular files at `path`, below it too when `descend`.
qint64 treeBytes(const QByteArray &path, const struct stat &facts, bool descend);

// Renames `from` to `to` unless `to` exists.
StepResult renameNoReplace(const QByteArray &from, const QByteArray &to);

// Puts `from` in the place of `to`. The old `to` stays whole until `from`
// has taken its place; an old folder waits under a hidden name meanwhile.
StepResult placeOver(const QByteArray &from, const QByteArray &to);

} // namespace FileOps
