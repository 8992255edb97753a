// GIO before any Qt header (see GioObjects.h).
#include "system/desktop/GioObjects.h"

#include "system/fileops/GioFileOperationService.h"
#include "system/fileops/Session.h"

#include <utility>

GioFileOperationService::GioFileOperationService(FileOperationUi &ui)
    : ui_(ui)
{
}

void GioFileOperationService::run(const FileOperationRequest &request)
{
    // An empty request does nothing and asks nothing.
    if (request.sources.isEmpty())
        return;
    // Without allowUndo, deleted files skip the trash; here the flag only chooses how the
    // confirmation is worded.
    const bool permanently = !(request.flags & FileOperationRequest::allowUndo);
    // A declined delete ends the request before any session or thread starts.
    if (request.operation == FileOperationRequest::Operation::Delete
        && !ui_.confirmDelete(request.sources, permanently))
        return;
    // exec blocks until the worker thread ends, so run returns only when the request is over.
    FileOps::Session(ui_, request, observers_).exec();
}

void GioFileOperationService::setChunkObserver(ChunkObserver observer)
{
    observers_.chunk = std::move(observer);
}

void GioFileOperationService::setSyncObserver(SyncObserver observer)
{
    observers_.sync = std::move(observer);
}
