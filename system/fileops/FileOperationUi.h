#pragma once

#include "core/files/FileOperationRules.h"
#include "system/fileops/FileOperationService.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// How far a request has got. Copies and moves count bytes; deletes count
// only the selected items.
struct FileOperationProgress {
    qint64 doneBytes = 0;
    qint64 totalBytes = 0;
    qsizetype doneItems = 0;
    qsizetype totalItems = 0;
    QByteArray currentPath;
};

// What the user is shown before a file takes the name of one already there.
struct FileConflict {
    QByteArray source;
    QByteArray existing;
    bool existingIsFolder = false;
    qint64 sourceSize = 0;
    qint64 existingSize = 0;
    QDateTime sourceModified;
    QDateTime existingModified;
};

// What the file-operation service asks and shows while it works. Every
// call comes on the UI thread; the work waits for the answer.
class FileOperationUi {
public:
    virtual ~FileOperationUi() = default;

    // Whether to delete `sources`: into the trash, or for good when `permanently`.
    virtual bool confirmDelete(const QList<QByteArray> &sources, bool permanently) = 0;
    virtual FileOperationRules::Answer<FileOperationRules::ConflictChoice>
    askConflict(const FileConflict &conflict) = 0;
    // `path` could not go to the trash for `reason`.
    virtual FileOperationRules::Answer<FileOperationRules::PermanentDeleteChoice>
    askPermanentDelete(const QByteArray &path, const QString &reason) = 0;
    // `operation` failed on `path` for `reason`. Without `canSkip` the
    // request ends whatever the answer.
    virtual FileOperationRules::Answer<FileOperationRules::ErrorChoice>
    reportError(FileOperationRequest::Operation operation, const QByteArray &path, const QString &reason,
                bool canSkip) = 0;

    // The work has gone on for a while: show its progress until
    // endProgress(); `cancel` stops the work.
    virtual void beginProgress(FileOperationRequest::Operation operation, std::function<void()> cancel) = 0;
    virtual void updateProgress(const FileOperationProgress &progress) = 0;
    virtual void endProgress() = 0;
};
