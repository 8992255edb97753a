#pragma once

// GIO before any Qt header (see GioObjects.h).
#include "system/desktop/GioObjects.h"

#include "system/fileops/Worker.h"

#include <QElapsedTimer>
#include <QObject>

namespace FileOps {

// Runs one request: the worker on its own thread, the progress window and
// the questions on this one, until the worker is done.
class Session {
public:
    Session(FileOperationUi &ui, const FileOperationRequest &request,
            const GioFileOperationService::Observers &observers);

    void exec();

private:
    void tick();
    void questionAnswered();

    FileOperationUi &ui_;
    const FileOperationRequest::Operation operation_;
    QObject context_;
    GOwned<GCancellable> cancellable_;
    ProgressState progress_;
    UiBridge bridge_;
    Worker worker_;
    QElapsedTimer clock_;
    bool progressShown_ = false;
};

} // namespace FileOps
