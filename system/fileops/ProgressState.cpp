/*
 * Keeps one FileOperationProgress behind a mutex, so the worker can write it while the UI thread
 * copies it out through snapshot. Each item's bytes count on from where the previous item ended.
 */
#include "system/fileops/ProgressState.h"

#include <QMutexLocker>

namespace FileOps {

ProgressState::ProgressState(qsizetype items)
{
    // No lock is needed: no other thread can see the object yet.
    progress_.totalItems = items;
}

void ProgressState::setTotalBytes(qint64 bytes)
{
    const QMutexLocker lock(&mutex_);
    progress_.totalBytes = bytes;
}

void ProgressState::beginItem(const QByteArray &path, qint64 bytes)
{
    const QMutexLocker lock(&mutex_);
    progress_.currentPath = path;
    itemStart_ = progress_.doneBytes;
    itemBytes_ = bytes;
}

void ProgressState::setItemCopiedBytes(qint64 copied)
{
    const QMutexLocker lock(&mutex_);
    // Clamped to the item's size, so a file that grows during the copy cannot overshoot. Example:
    // start 100, size 50, copied 70 gives 150.
    progress_.doneBytes = itemStart_ + qMin(copied, itemBytes_);
}

void ProgressState::finishItem()
{
    const QMutexLocker lock(&mutex_);
    // Counts the full item size even if fewer bytes were reported.
    progress_.doneBytes = itemStart_ + itemBytes_;
    ++progress_.doneItems;
}

FileOperationProgress ProgressState::snapshot() const
{
    const QMutexLocker lock(&mutex_);
    return progress_;
}

} // namespace FileOps
