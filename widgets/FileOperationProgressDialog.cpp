/*
 * Builds the progress window of a file operation and refreshes it from FileOperationProgress
 * snapshots. The constructor stacks the current path, a bar and an amount line above a Cancel
 * button that rejects the dialog. showProgress fills all three from one snapshot.
 */
#include "widgets/FileOperationProgressDialog.h"

#include "widgets/FileOperationDialogNames.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using Operation = FileOperationRequest::Operation;
namespace Names = FileOperationDialogNames;

namespace {

QString progressTitle(Operation operation)
{
    // An operation outside the three cases leaves the title empty.
    switch (operation) {
    case Operation::Move:
        return QStringLiteral("Moving files");
    case Operation::Copy:
        return QStringLiteral("Copying files");
    case Operation::Delete:
        return QStringLiteral("Deleting files");
    }
    return {};
}

} // namespace

FileOperationProgressDialog::FileOperationProgressDialog(Operation operation, QWidget *parent)
    : QDialog(parent)
    , itemLabel_(new QLabel(this))
    , amountLabel_(new QLabel(this))
    , bar_(new QProgressBar(this))
{
    setObjectName(Names::progress);
    setWindowTitle(progressTitle(operation));
    setModal(true);
    // Plain text, so a path that contains markup characters shows as it is.
    itemLabel_->setTextFormat(Qt::PlainText);
    // About 60 average characters wide, so an elided path keeps a useful length.
    itemLabel_->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    // The bar counts in thousandths of the total.
    bar_->setRange(0, 1000);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(Names::cancelButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(itemLabel_);
    layout->addWidget(bar_);
    layout->addWidget(amountLabel_);
    layout->addWidget(buttons);
}

void FileOperationProgressDialog::showProgress(const FileOperationProgress &progress)
{
    const QLocale locale;
    // Bytes drive the bar when a total size is known; otherwise items do.
    const bool countsBytes = progress.totalBytes > 0;
    const double done = countsBytes ? double(progress.doneBytes) : double(progress.doneItems);
    const double total = countsBytes ? double(progress.totalBytes) : double(progress.totalItems);
    // E.g. 250 of 1000 bytes gives 250; a total of zero gives an empty bar.
    bar_->setValue(total > 0 ? int(1000 * done / total) : 0);
    const QString itemText = progress.currentPath.isEmpty() ? QString() : QString::fromUtf8(progress.currentPath);
    // Cut in the middle to the label's current width, which keeps both the start of the path and
    // its end.
    itemLabel_->setText(fontMetrics().elidedText(itemText, Qt::ElideMiddle, itemLabel_->width()));
    QString amount = QStringLiteral("%1 of %2 items").arg(progress.doneItems).arg(progress.totalItems);
    if (countsBytes)
        amount += QStringLiteral(", %1 of %2")
                      .arg(locale.formattedDataSize(progress.doneBytes), locale.formattedDataSize(progress.totalBytes));
    amountLabel_->setText(amount);
}
