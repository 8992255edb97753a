#pragma once

#include "system/fileops/StepResult.h"

#include <QByteArray>
#include <QList>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace FileOps {

// Copies files and folders with their metadata, symbolic links as links,
// and tells how many bytes it has copied. File data goes by
// copy_file_range(2), which lets the file system copy without a round trip
// through this process.
class TreeCopier {
public:
    // Small enough for Cancel and the progress to follow within a few
    // milliseconds.
    static constexpr qint64 chunkBytes = 8 << 20;

    TreeCopier(GCancellable *cancellable, std::function<void(qint64 copiedBytes)> onCopied);

    // Copies `source` to `target`, which must not exist yet.
    StepResult copy(const QByteArray &source, const QByteArray &target);

    // Removes the sources of all that copy() copied, which a move does once
    // the copy is complete. An entry that changed since it was copied, or a
    // folder that gained one, stays: the copy does not hold it.
    StepResult removeCopiedSources() const;

    qint64 copiedBytes() const { return finishedBytes_; }
    // Gives back the buffer that copies between file systems read through,
    // for a copier kept only to remove its sources later.
    void releaseBuffer() { buffer_ = QByteArray(); }

private:
    struct CopiedEntry {
        QByteArray path;
        struct stat facts; // as they were before the copy
    };

    static constexpr qsizetype bufferBytes = 1 << 20;

    StepResult copyFolder(const QByteArray &source, const QByteArray &target, const struct stat &facts);
    StepResult copyRegularFile(const QByteArray &source, const QByteArray &target);
    StepResult fillFile(int from, int to, const struct stat &facts);
    StepResult copyData(int from, int to, qint64 size);
    ssize_t readThenWrite(int from, int to);
    StepResult copyOther(const QByteArray &source, const QByteArray &target);

    GCancellable *cancellable_;
    std::function<void(qint64)> onCopied_;
    qint64 finishedBytes_ = 0;
    QByteArray buffer_;
    QList<CopiedEntry> copied_; // a folder after all it holds
};

} // namespace FileOps
