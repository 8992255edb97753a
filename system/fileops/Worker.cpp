/*
 * Carries out one file request on the worker thread. run() sends a delete to deleteAll() and a
 * move or copy to transferAll(). Both go through forEachItem(), which drives the progress and
 * stops at cancellation or at the first step that returns Flow::Stop. Every failure goes through
 * failed(), which either reuses a standing answer or asks the user through the bridge, blocking
 * until they reply. A transfer first needs openDestination() to succeed, because the later steps
 * read destinationFacts_ and destinationFolder_. A move across file systems keeps its copier in
 * copiedMoves_ until finishMoves() syncs the destination and removes the sources.
 */
#include "system/fileops/Worker.h"

#include "core/files/PathText.h"
#include "system/fileops/FileTree.h"

#include <cerrno>
#include <utility>

using namespace FileOperationRules;
using Operation = FileOperationRequest::Operation;

namespace FileOps {

// The request, bridge, progress and observers are held by reference, so they must outlive the
// worker.
Worker::Worker(const FileOperationRequest &request, UiBridge &ui, ProgressState &progress, GCancellable *cancellable,
               const GioFileOperationService::Observers &observers)
    : request_(request)
    , ui_(ui)
    , progress_(progress)
    , cancellable_(cancellable)
    , observers_(observers)
{
}

void Worker::run()
{
    if (request_.operation == Operation::Delete)
        deleteAll();
    else
        transferAll();
}

// Every item in turn, until one stops the request.
template <typename Step>
void Worker::forEachItem(const QList<qint64> &itemBytes, Step step)
{
    // Cancellation is checked before each item. itemBytes.value(i) gives 0 when the list is empty,
    // as it is for a delete.
    for (qsizetype i = 0; i < request_.sources.size() && !cancelled(); ++i) {
        progress_.beginItem(request_.sources[i], itemBytes.value(i));
        // An item that stops the request is never marked finished.
        if (step(request_.sources[i]) == Flow::Stop)
            return;
        progress_.finishItem();
    }
}

// Tells the user why `path` failed; the request goes on if they skip.
Worker::Flow Worker::failed(const QByteArray &path, const StepResult &result)
{
    // Cancellation is never shown to the user as an error.
    if (result.is(G_IO_ERROR_CANCELLED) || cancelled())
        return Flow::Stop;
    // Once the standing error answer is Skip, later failures are skipped without asking.
    if (errorAnswer_.choice() == ErrorChoice::Skip)
        return Flow::Continue;
    const auto answer =
        ui_.ask([&](FileOperationUi &ui) { return ui.reportError(request_.operation, path, result.message(), true); });
    // The answer is recorded so that errorAnswer_.choice() can answer later failures.
    errorAnswer_.record(answer);
    return answer.choice == ErrorChoice::Skip ? Flow::Continue : Flow::Stop;
}

void Worker::reportFatal(const QByteArray &path, const QString &reason)
{
    // The answer is ignored; the call only blocks until the UI has dealt with the report.
    ui_.ask([&](FileOperationUi &ui) { return ui.reportError(request_.operation, path, reason, false); });
}

// ---- Delete

void Worker::deleteAll()
{
    forEachItem({}, [this](const QByteArray &path) { return deleteItem(path); });
}

Worker::Flow Worker::deleteItem(const QByteArray &path)
{
    // Without allowUndo, items skip the trash and are removed at once.
    if (!(request_.flags & FileOperationRequest::allowUndo))
        return deletePermanently(path);
    GError *error = nullptr;
    if (g_file_trash(fileAt(path).get(), cancellable_, &error))
        return Flow::Continue;
    const StepResult trashed = StepResult::fromGError(error);
    // Only a trash that is not supported leads to the offer of a permanent delete; any other trash
    // error is an ordinary failure.
    if (!trashed.is(G_IO_ERROR_NOT_SUPPORTED))
        return failed(path, trashed);
    // Keep leaves the item where it is and goes on with the rest; Cancel stops the whole request.
    switch (permanentDeleteChoice(path, trashed.message())) {
    case PermanentDeleteChoice::Delete:
        return deletePermanently(path);
    case PermanentDeleteChoice::Keep:
        return Flow::Continue;
    case PermanentDeleteChoice::Cancel:
        break;
    }
    return Flow::Stop;
}

PermanentDeleteChoice Worker::permanentDeleteChoice(const QByteArray &path, const QString &reason)
{
    // A standing answer is reused without asking the user again.
    if (const std::optional<PermanentDeleteChoice> standing = permanentDeleteAnswer_.choice())
        return *standing;
    const auto answer = ui_.ask([&](FileOperationUi &ui) { return ui.askPermanentDelete(path, reason); });
    permanentDeleteAnswer_.record(answer);
    return answer.choice;
}

Worker::Flow Worker::deletePermanently(const QByteArray &path)
{
    const StepResult removed = removeTree(path, cancellable_);
    return removed.ok() ? Flow::Continue : failed(path, removed);
}

// ---- Move and copy

void Worker::transferAll()
{
    // When the destination cannot be used, nothing is sized, transferred or finished.
    if (!openDestination())
        return;
    // itemBytes is kept index for index with request_.sources, which is how forEachItem() matches
    // them.
    QList<qint64> itemBytes;
    qint64 totalBytes = 0;
    for (const QByteArray &source : request_.sources) {
        itemBytes.append(bytesToTransfer(source));
        totalBytes += itemBytes.last();
    }
    progress_.setTotalBytes(totalBytes);
    // After each successful item, the pending moves are finished if the batch has grown full.
    forEachItem(itemBytes, [this](const QByteArray &source) {
        return transferItem(source) == Flow::Stop ? Flow::Stop : finishMovesIfBatchFull();
    });
    // Cancelled or not, the copies made are complete: their moves end.
    finishMoves();
}

// Whether the destination is a folder; says why not otherwise.
bool Worker::openDestination()
{
    // Trailing slashes are removed so that joined targets and messages use one spelling of the
    // folder.
    destination_ = PathText::withoutTrailingSlashes(request_.destinationFolder);
    const std::optional<QByteArray> resolved = realPath(destination_);
    int problem = 0;
    // Because of the short circuit, errno comes from realPath() when it fails and from stat()
    // otherwise.
    if (!resolved || stat(destination_.constData(), &destinationFacts_) != 0)
        problem = errno;
    else if (!S_ISDIR(destinationFacts_.st_mode))
        problem = ENOTDIR;
    if (problem) {
        reportFatal(
            destination_,
            QStringLiteral("The destination folder cannot be used: %1").arg(QString::fromUtf8(g_strerror(problem))));
        return false;
    }
    // refusalFor() uses the resolved path to detect a destination that lies inside a folder being
    // moved.
    resolvedDestination_ = *resolved;
    // This is set only after the checks pass; transferTo() and finishMoves() dereference it.
    destinationFolder_.emplace(destination_);
    return true;
}

// A move within one file system is a rename, so its folders' contents need
// not be counted.
qint64 Worker::bytesToTransfer(const QByteArray &source) const
{
    const std::optional<struct stat> facts = linkStat(source);
    // A source that cannot be examined counts as 0 bytes; transferItem() reports its failure
    // later.
    if (!facts)
        return 0;
    // The third argument is false only for a move whose source is on the destination's device.
    const bool copies = request_.operation == Operation::Copy || facts->st_dev != destinationFacts_.st_dev;
    return treeBytes(source, *facts, copies);
}

Worker::Flow Worker::transferItem(const QByteArray &source)
{
    const QByteArray name = PathText::fileName(source);
    const std::optional<struct stat> sourceFacts = linkStat(source);
    if (!sourceFacts)
        return failed(source, StepResult::fromErrno(errno));
    if (const std::optional<QString> refusal = refusalFor(source, *sourceFacts))
        return failed(source, StepResult::failure(G_IO_ERROR_INVALID_ARGUMENT, *refusal));
    // The target keeps the source's name unless the user chooses KeepBoth.
    QByteArray target = PathText::joined(destination_, name);
    bool replace = false;
    if (const std::optional<struct stat> existing = linkStat(target)) {
        switch (conflictChoice(source, *sourceFacts, target, *existing)) {
        case ConflictChoice::Replace:
            replace = true;
            break;
        case ConflictChoice::KeepBoth:
            // KeepBoth copies under a name that is free in the destination, leaving the existing
            // entry untouched.
            target = freeTarget(name, S_ISDIR(sourceFacts->st_mode));
            break;
        case ConflictChoice::Skip:
            // A skipped conflict is not a failure; the request goes on.
            return Flow::Continue;
        case ConflictChoice::Cancel:
            return Flow::Stop;
        }
    }
    const StepResult result = transferTo(source, *sourceFacts, target, replace);
    return result.ok() ? Flow::Continue : failed(source, result);
}

QByteArray Worker::freeTarget(const QByteArray &name, bool isFolder) const
{
    // Names are tested against the destination folder itself.
    const auto isTaken = [this](const QByteArray &candidate) {
        return exists(PathText::joined(destination_, candidate));
    };
    return PathText::joined(destination_, freeName(name, isFolder, isTaken));
}

// Why `source` cannot go into the destination, if it cannot.
std::optional<QString> Worker::refusalFor(const QByteArray &source, const struct stat &facts)
{
    const QByteArray name = PathText::fileName(source);
    if (name.isEmpty() || name == "." || name == "..")
        return QStringLiteral("This is not the name of a file.");
    // The parent is compared by file identity, so two spellings of the destination's path both
    // match.
    if (isDestination(PathText::parentFolder(source)))
        return QStringLiteral("The destination folder is the one the file is in; it cannot go onto itself.");
    // Only folders can contain the destination. If the source cannot be resolved, this check is
    // skipped.
    if (S_ISDIR(facts.st_mode)) {
        const std::optional<QByteArray> resolvedSource = realPath(source);
        if (resolvedSource && isSameOrInside(resolvedDestination_, *resolvedSource))
            return QStringLiteral("The destination folder is inside this folder.");
    }
    return std::nullopt;
}

bool Worker::isDestination(const QByteArray &folder)
{
    // Selected files mostly share a folder.
    if (folder != lastParent_) {
        struct stat facts;
        lastParent_ = folder;
        // A parent that cannot be examined counts as not the destination.
        lastParentIsDestination_ = stat(folder.constData(), &facts) == 0 && sameFile(facts, destinationFacts_);
    }
    return lastParentIsDestination_;
}

ConflictChoice Worker::conflictChoice(const QByteArray &source, const struct stat &sourceFacts,
                                      const QByteArray &target, const struct stat &targetFacts)
{
    // A standing answer settles every later conflict without asking.
    if (const std::optional<ConflictChoice> standing = conflictAnswer_.choice())
        return *standing;
    const FileConflict conflict{source,
                                target,
                                S_ISDIR(targetFacts.st_mode),
                                sourceFacts.st_size,
                                targetFacts.st_size,
                                modifiedTime(sourceFacts),
                                modifiedTime(targetFacts)};
    const auto answer = ui_.ask([&](FileOperationUi &ui) { return ui.askConflict(conflict); });
    conflictAnswer_.record(answer);
    return answer.choice;
}

StepResult Worker::transferTo(const QByteArray &source, const struct stat &sourceFacts, const QByteArray &target,
                              bool replace)
{
    // A move is tried as a rename first; only a rename that crosses file systems falls through to
    // a copy, and any other result, success or failure, is returned as it is.
    if (request_.operation == Operation::Move) {
        const StepResult renamed = replace ? placeOver(source, target) : renameNoReplace(source, target);
        if (!renamed.crossesFileSystems())
            return renamed;
    }
    // Where files cannot be written unnamed, every copy is written under a
    // hidden name, so that a crash never leaves a cut file under its own.
    const bool straight = !replace && S_ISREG(sourceFacts.st_mode) && sourceFacts.st_size <= smallFileBytes
        && destinationFolder_->takesUnnamedFiles();
    TreeCopier copier = copierFor(source);
    const StepResult copied = straight ? copier.copy(source, target) : copyIntoPlace(copier, source, target, replace);
    // A moved source is not removed here. The copier, which records what it copied, is kept until
    // its batch is synced, with its read buffer released first.
    if (copied.ok() && request_.operation == Operation::Move) {
        copiedMoveBytes_ += copier.copiedBytes();
        copier.releaseBuffer();
        copiedMoves_.push_back({source, std::move(copier)});
    }
    return copied;
}

TreeCopier Worker::copierFor(const QByteArray &source)
{
    // Each chunk updates the item's progress and, when set, the chunk observer.
    return TreeCopier(cancellable_, [this, &source](qint64 copied) {
        progress_.setItemCopiedBytes(copied);
        if (observers_.chunk)
            observers_.chunk(source, copied);
    });
}

// Copies under a hidden name, which takes the place of `target` only when
// the copy is complete.
StepResult Worker::copyIntoPlace(TreeCopier &copier, const QByteArray &source, const QByteArray &target, bool replace)
{
    // Random tokens are drawn until the hidden name is free.
    QByteArray partial;
    do
        partial = PathText::joined(destination_, partialName(PathText::fileName(target), randomToken()));
    while (exists(partial));
    StepResult result = copier.copy(source, partial);
    if (result.ok())
        result = replace ? placeOver(partial, target) : renameNoReplace(partial, target);
    // On any failure the partial copy is removed without the cancellable, so that a cancelled
    // request still cleans it up.
    if (!result.ok())
        removeTree(partial, nullptr);
    return result;
}

Worker::Flow Worker::finishMovesIfBatchFull()
{
    // A batch is full at 1000 items or at 256 MiB; for example, three moves totalling 300 MiB fill
    // it.
    const bool full = copiedMoves_.size() >= syncBatchItems || copiedMoveBytes_ >= syncBatchBytes;
    return full ? finishMoves() : Flow::Continue;
}

// Removes the sources of the moves copied so far once their copies are on
// the disk: one sync of the destination's file system for the batch costs
// about what the disk's writes cost, where a sync of every file and folder
// would wait for the disk once each. Should the sync fail, every source
// stays.
Worker::Flow Worker::finishMoves()
{
    // The batch is taken out before the sync, so a failed sync drops it and its sources stay where
    // they are.
    std::vector<CopiedMove> moves = std::exchange(copiedMoves_, {});
    copiedMoveBytes_ = 0;
    if (moves.empty())
        return Flow::Continue;
    // The sync observer gets every source of the batch before the sync starts.
    if (observers_.sync) {
        QList<QByteArray> sources;
        for (const CopiedMove &move : moves)
            sources.append(move.source);
        observers_.sync(sources);
    }
    const StepResult synced = destinationFolder_->syncToDisk();
    if (!synced.ok()) {
        const QString reason = QStringLiteral("The copies could not be written to the disk, so their sources were "
                                              "kept: %1")
                                   .arg(synced.message());
        // A failed sync is reported against the destination, not against any one source.
        return failed(destination_, StepResult::failure(G_IO_ERROR_FAILED, reason));
    }
    for (const CopiedMove &move : moves) {
        const StepResult removed = move.copier.removeCopiedSources();
        // If a source cannot be removed, the user is asked; a skip goes on to the next move.
        if (!removed.ok() && failed(move.source, removed) == Flow::Stop)
            return Flow::Stop;
    }
    return Flow::Continue;
}

} // namespace FileOps
