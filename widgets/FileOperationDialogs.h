#pragma once

#include "system/fileops/FileOperationUi.h"

#include <QDialog>
#include <QLatin1StringView>
#include <QPointer>

class QLabel;
class QProgressBar;

// Object names of the file-operation dialogs and of their buttons, by which
// tests and assistive technology find them.
namespace FileOperationDialogNames {
inline constexpr QLatin1StringView confirm{"fileOpConfirm"};
inline constexpr QLatin1StringView conflict{"fileOpConflict"};
inline constexpr QLatin1StringView error{"fileOpError"};
inline constexpr QLatin1StringView permanentDelete{"fileOpPermanentDelete"};
inline constexpr QLatin1StringView progress{"fileOpProgress"};

inline constexpr QLatin1StringView yesButton{"yesButton"};
inline constexpr QLatin1StringView yesToAllButton{"yesToAllButton"};
inline constexpr QLatin1StringView noButton{"noButton"};
inline constexpr QLatin1StringView replaceButton{"replaceButton"};
inline constexpr QLatin1StringView skipButton{"skipButton"};
inline constexpr QLatin1StringView skipAllButton{"skipAllButton"};
inline constexpr QLatin1StringView keepBothButton{"keepBothButton"};
inline constexpr QLatin1StringView cancelButton{"cancelButton"};
inline constexpr QLatin1StringView applyToAllCheck{"applyToAllCheck"};
} // namespace FileOperationDialogNames

// The progress window: how much is done of the total, the file at hand, and
// Cancel. Closing it counts as Cancel (the rejected() signal).
class FileOperationProgressDialog : public QDialog {
    Q_OBJECT
public:
    FileOperationProgressDialog(FileOperationRequest::Operation operation, QWidget *parent = nullptr);

    void showProgress(const FileOperationProgress &progress);

private:
    QLabel *itemLabel_;
    QLabel *amountLabel_;
    QProgressBar *bar_;
};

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
    FileOperationRules::Answer<FileOperationRules::ErrorChoice>
    reportError(FileOperationRequest::Operation operation, const QByteArray &path, const QString &reason,
                bool canSkip) override;

    void beginProgress(FileOperationRequest::Operation operation, std::function<void()> cancel) override;
    void updateProgress(const FileOperationProgress &progress) override;
    void endProgress() override;

private:
    QWidget *questionParent() const;

    QPointer<QWidget> parent_;
    QPointer<FileOperationProgressDialog> progress_;
};
