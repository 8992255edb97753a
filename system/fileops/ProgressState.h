#pragma once

#include "system/fileops/FileOperationUi.h"

#include <QMutex>

namespace FileOps {

// How far the work has got; written by the worker, read by the UI
// thread's progress timer.
class ProgressState {
public:
    explicit ProgressState(qsizetype items);

    void setTotalBytes(qint64 bytes);
    void beginItem(const QByteArray &path, qint64 bytes);
    void setItemCopiedBytes(qint64 copied);
    void finishItem();

    FileOperationProgress snapshot() const;

private:
    mutable QMutex mutex_;
    FileOperationProgress progress_;
    qint64 itemStart_ = 0;
    qint64 itemBytes_ = 0;
};

} // namespace FileOps
