#pragma once

#include <QByteArray>
#include <QList>

// One move, copy or delete of the files a user selected, as a whole.
struct FileOperationRequest {
    enum class Operation { Move = 1, Copy = 2, Delete = 3 };
    static constexpr quint32 allowUndo = 0x40; // deleted files go to the trash, so they can be restored
    Operation operation = Operation::Copy;
    QList<QByteArray> sources; // full paths (file system bytes; names need not be valid UTF-8), in order; may be empty
    QByteArray destinationFolder; // Move and Copy: the folder the files go into, keeping their names; empty for Delete
    quint32 flags = allowUndo;
};

class FileOperationService {
public:
    virtual ~FileOperationService() = default;
    // Carries out the whole request and returns when it is finished (or
    // cancelled). The UI stays responsive meanwhile (the work runs off the
    // UI thread; dialogs run on the UI thread).
    virtual void run(const FileOperationRequest &request) = 0;
};
