/*
 * Declares the modal-dialog form of FileOperationUi: the question methods block until the user
 * chooses, and the progress methods show, update and remove a single progress window whose Cancel
 * reaches the operation through a callback.
 */
#pragma once

#include "system/fileops/FileOperationUi.h"
#include "widgets/FileOperationDialogNames.h"

#include <QPointer>

class FileOperationProgressDialog;
class QWidget;

// Asks the file-operation questions in modal dialogs.
class FileOperationDialogs : public FileOperationUi {
public:
    // Dialogs go over `parent`, or over the window active at the time.
    explicit FileOperationDialogs(QWidget *parent = nullptr);
    ~FileOperationDialogs() override;

    bool confirmDelete(const QList<QByteArray> &sources, bool permanently) override;
    FileOperationRules::Answer<FileOperationRules::ConflictChoice> askConflict(const FileConflict &conflict) override;
    FileOperationRules::Answer<FileOperationRules::PermanentDeleteChoice>
    askPermanentDelete(const QByteArray &path, const QString &reason) override;
    FileOperationRules::Answer<FileOperationRules::ErrorChoice> reportError(FileOperationRequest::Operation operation,
                                                                            const QByteArray &path,
                                                                            const QString &reason,
                                                                            bool canSkip) override;

    void beginProgress(FileOperationRequest::Operation operation, std::function<void()> cancel) override;
    void updateProgress(const FileOperationProgress &progress) override;
    void endProgress() override;

private:
    // The visible progress dialog, else the given parent, else the active window.
    QWidget *questionParent() const;

    // A QPointer, so a destroyed parent reads as null and the active window takes its place.
    QPointer<QWidget> parent_;
    // Null when there is no progress dialog; set by beginProgress and nulled by the deletion in
    // endProgress.
    QPointer<FileOperationProgressDialog> progress_;
};
