#pragma once

#include "core/FileOperationRules.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One move, copy or delete of the files a user selected, as a whole.
struct FileOperationRequest {
    enum class Operation { Move = 1, Copy = 2, Delete = 3 };
    static constexpr quint32 AllowUndo = 0x40; // deleted files go to the trash, so they can be restored
    Operation operation = Operation::Copy;
    QList<QByteArray> sources;     // full paths (file system bytes; names need not be valid UTF-8), in order; may be empty
    QByteArray destinationFolder;  // Move and Copy: the folder the files go into, keeping their names; empty for Delete
    quint32 flags = AllowUndo;
};

class FileOperationService {
public:
    virtual ~FileOperationService() = default;
    // Carries out the whole request and returns when it is finished (or cancelled). The UI stays
    // responsive meanwhile (the work runs off the UI thread; dialogs run on the UI thread).
    virtual void run(const FileOperationRequest &request) = 0;
};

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

// What the service asks and shows while it works. Every call comes on the
// UI thread; the work waits for the answer.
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

// Moves, copies and deletes through GIO: deleted files go to the
// freedesktop trash, copies appear under their final name only when
// complete, and moves within one file system are renames.
class GioFileOperationService : public FileOperationService {
public:
    // Asks and shows through `ui`, which must outlive the service: the
    // program's dialogs, or a stand-in for runs that nobody watches.
    explicit GioFileOperationService(FileOperationUi &ui);
    ~GioFileOperationService() override;

    void run(const FileOperationRequest &request) override;

    // Called on the worker thread after each chunk a file copy writes, with
    // the source path and the bytes of it copied so far; lets tests act in
    // the middle of a copy.
    using ChunkObserver = std::function<void(const QByteArray &source, qint64 copiedBytes)>;
    void setChunkObserver(ChunkObserver observer);

    // How long the work goes on before the progress window appears.
    static constexpr int progressDelayMs = 500;
    // How often the progress window is brought up to date.
    static constexpr int progressIntervalMs = 50;

private:
    FileOperationUi &ui_;
    ChunkObserver chunkObserver_;
};
