// GIO before any Qt header (see GioObjects.h).
#include "system/desktop/GioObjects.h"

#include "system/fileops/DestinationFolder.h"

#include "core/files/FileOperationRules.h"
#include "system/fileops/FileTree.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace FileOps {

DestinationFolder::DestinationFolder(const QByteArray &path)
    : folder_(open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!folder_.isOpen())
        return;
    if (flock(folder_.get(), LOCK_EX | LOCK_NB) == 0)
        removeLeftWorkNames(path);
    // A lock changed from exclusive to shared is let go of in between; no
    // work name of this request exists yet then.
    flock(folder_.get(), LOCK_SH);
    takesUnnamedFiles_ = FileDescriptor(openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)).isOpen();
}

StepResult DestinationFolder::syncToDisk() const
{
    // A folder that cannot be opened for reading is still written to.
    if (!folder_.isOpen()) {
        sync();
        return StepResult::done();
    }
    return syncfs(folder_.get()) == 0 ? StepResult::done() : StepResult::fromErrno(errno);
}

void DestinationFolder::removeLeftWorkNames(const QByteArray &path) const
{
    DIR *entries = fdopendir(dup(folder_.get()));
    if (!entries)
        return;
    QList<QByteArray> left;
    while (const dirent *entry = readdir(entries)) {
        if (FileOperationRules::isPartialName(entry->d_name))
            left.append(PathText::joined(path, QByteArray(entry->d_name)));
    }
    closedir(entries);
    for (const QByteArray &work : left)
        removeTree(work, nullptr);
}

} // namespace FileOps
