#pragma once

#include "system/fileops/FileOperationService.h"
#include "system/fileops/FileOperationUi.h"

#include <functional>

// Moves, copies and deletes through GIO: deleted files go to the
// freedesktop trash, copies appear under their final name only when
// complete, and moves within one file system are renames.
class GioFileOperationService : public FileOperationService {
public:
    // Asks and shows through `ui`, which must outlive the service: the
    // program's dialogs, or a stand-in for runs that nobody watches.
    explicit GioFileOperationService(FileOperationUi &ui);

    void run(const FileOperationRequest &request) override;

    // Called on the worker thread after each chunk a file copy writes, with
    // the source path and the bytes of it copied so far; lets tests act in
    // the middle of a copy.
    using ChunkObserver = std::function<void(const QByteArray &source, qint64 copiedBytes)>;
    void setChunkObserver(ChunkObserver observer);

    // Called on the worker thread just before the copies that moves across
    // file systems made are written to the disk and their sources removed,
    // with those sources; lets tests see that none is gone before.
    using SyncObserver = std::function<void(const QList<QByteArray> &sources)>;
    void setSyncObserver(SyncObserver observer);

    struct Observers {
        ChunkObserver chunk;
        SyncObserver sync;
    };

    // How long the work goes on before the progress window appears.
    static constexpr int progressDelayMs = 500;
    // How often the progress window is brought up to date.
    static constexpr int progressIntervalMs = 50;

private:
    FileOperationUi &ui_;
    Observers observers_;
};
