#pragma once

// GIO before any Qt header (see GioObjects.h).
#include "system/desktop/GioObjects.h"

#include "core/files/FileOperationRules.h"
#include "system/fileops/DestinationFolder.h"
#include "system/fileops/GioFileOperationService.h"
#include "system/fileops/ProgressState.h"
#include "system/fileops/StepResult.h"
#include "system/fileops/TreeCopier.h"
#include "system/fileops/UiBridge.h"

#include <optional>
#include <vector>

#include <sys/stat.h>

namespace FileOps {

// Carries out one request on the worker thread: deletes each item, or
// moves or copies it into the destination folder, asking the user through
// the bridge when a name is taken or a step fails.
class Worker {
public:
    // Files up to this size are copied straight under their name where the
    // destination takes unnamed files (which the copy goes through first).
    static constexpr qint64 smallFileBytes = 1 << 20;
    static_assert(smallFileBytes <= TreeCopier::chunkBytes, "a small file is copied in one step");
    // Moves across file systems write their copies to the disk, and then
    // remove their sources, in batches of at most this many items or bytes.
    static constexpr size_t syncBatchItems = 1000;
    static constexpr qint64 syncBatchBytes = qint64(256) << 20;

    Worker(const FileOperationRequest &request, UiBridge &ui, ProgressState &progress, GCancellable *cancellable,
           const GioFileOperationService::Observers &observers);

    void run();

private:
    enum class Flow { Continue, Stop };

    bool cancelled() const { return g_cancellable_is_cancelled(cancellable_); }

    template <typename Step>
    void forEachItem(const QList<qint64> &itemBytes, Step step);
    Flow failed(const QByteArray &path, const StepResult &result);
    void reportFatal(const QByteArray &path, const QString &reason);

    void deleteAll();
    Flow deleteItem(const QByteArray &path);
    FileOperationRules::PermanentDeleteChoice permanentDeleteChoice(const QByteArray &path, const QString &reason);
    Flow deletePermanently(const QByteArray &path);

    void transferAll();
    bool openDestination();
    qint64 bytesToTransfer(const QByteArray &source) const;
    Flow transferItem(const QByteArray &source);
    QByteArray freeTarget(const QByteArray &name, bool isFolder) const;
    std::optional<QString> refusalFor(const QByteArray &source, const struct stat &facts);
    bool isDestination(const QByteArray &folder);
    FileOperationRules::ConflictChoice conflictChoice(const QByteArray &source, const struct stat &sourceFacts,
                                                      const QByteArray &target, const struct stat &targetFacts);
    StepResult transferTo(const QByteArray &source, const struct stat &sourceFacts, const QByteArray &target,
                          bool replace);
    TreeCopier copierFor(const QByteArray &source);
    StepResult copyIntoPlace(TreeCopier &copier, const QByteArray &source, const QByteArray &target, bool replace);
    Flow finishMovesIfBatchFull();
    Flow finishMoves();

    const FileOperationRequest &request_;
    UiBridge &ui_;
    ProgressState &progress_;
    GCancellable *cancellable_;
    const GioFileOperationService::Observers &observers_;

    QByteArray destination_;
    QByteArray resolvedDestination_;
    struct stat destinationFacts_ {};
    std::optional<DestinationFolder> destinationFolder_;
    QByteArray lastParent_;
    bool lastParentIsDestination_ = false;

    // Moves across file systems whose copies are complete, whose sources
    // wait for their copies to be on the disk.
    struct CopiedMove {
        QByteArray source;
        TreeCopier copier;
    };
    std::vector<CopiedMove> copiedMoves_;
    qint64 copiedMoveBytes_ = 0;

    FileOperationRules::StandingAnswer<FileOperationRules::ConflictChoice> conflictAnswer_;
    FileOperationRules::StandingAnswer<FileOperationRules::PermanentDeleteChoice> permanentDeleteAnswer_;
    FileOperationRules::StandingAnswer<FileOperationRules::ErrorChoice> errorAnswer_;
};

} // namespace FileOps
