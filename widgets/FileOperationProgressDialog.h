#pragma once

#include "system/fileops/FileOperationUi.h"

#include <QDialog>

class QLabel;
class QProgressBar;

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
