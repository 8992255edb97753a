// The Options items that use the result list as a working surface: copy
// the selected rows' paths, show the files in their folders, save the
// whole list to a file.
#include "mainwindow/Form1.h"

#include "mainwindow/Search1.h"
#include "system/desktop/FileMimeData.h"
#include "system/files/FileSave.h"
#include "widgets/Controls.h"
#include "widgets/ListView.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

using Controls::named;

namespace {

const QString csvFilter = QStringLiteral("CSV files (*.csv)");
const QString textFilter = QStringLiteral("Text files, one path a line (*.txt)");

} // namespace

void Form1::createListActionItems()
{
    mnuLVPopup->addSeparator();
    mnuLVPopupCopyPath =
        named(mnuLVPopup->addAction(QStringLiteral("&Copy path")), QStringLiteral("mnuLVPopupCopyPath"));
    // The list itself takes the key (see ListView::CopyKey); bound to the
    // menu alone, the shortcut is only shown beside the item.
    mnuLVPopupCopyPath->setShortcut(QKeySequence::Copy);
    mnuLVPopupCopyPath->setShortcutContext(Qt::WidgetShortcut);
    connect(mnuLVPopupCopyPath, &QAction::triggered, this, &Form1::mnuLVPopupCopyPath_Click);
    mnuLVPopupOpenFolder =
        named(mnuLVPopup->addAction(QStringLiteral("Open containing &folder")), QStringLiteral("mnuLVPopupOpenFolder"));
    connect(mnuLVPopupOpenFolder, &QAction::triggered, this, &Form1::mnuLVPopupOpenFolder_Click);
    mnuLVPopupSaveAs =
        named(mnuLVPopup->addAction(QStringLiteral("Save results &as\u2026")), QStringLiteral("mnuLVPopupSaveAs"));
    connect(mnuLVPopupSaveAs, &QAction::triggered, this, &Form1::mnuLVPopupSaveAs_Click);
}

// The same data a drag of the rows carries, so a file manager can paste
// the files and a text field their paths.
void Form1::mnuLVPopupCopyPath_Click()
{
    const QStringList paths = ListView1->selectedPaths();
    if (!paths.isEmpty())
        QGuiApplication::clipboard()->setMimeData(FileMimeData::forPaths(paths));
}

void Form1::mnuLVPopupOpenFolder_Click()
{
    Search1::showInFolders(ListView1->selectedPaths(), this);
}

void Form1::mnuLVPopupSaveAs_Click()
{
    QFileDialog dialog(this, QStringLiteral("Save results as"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({csvFilter, textFilter});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter == textFilter ? QStringLiteral("txt") : QStringLiteral("csv"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const bool asText = dialog.selectedNameFilter() == textFilter;
    saveResults(dialog.selectedFiles().constFirst(),
                asText ? ResultExport::Format::PlainText : ResultExport::Format::Csv);
}

void Form1::saveResults(const QString &path, ResultExport::Format format)
{
    const qsizetype count = ListView1->ListItems().Count();
    QList<ResultRow> rows;
    rows.reserve(count);
    for (qsizetype row = 0; row < count; ++row)
        rows.append(ListView1->resultModel()->rowAt(row));
    if (const std::optional<QString> failure = saveFile(path, ResultExport::written(format, rows))) {
        QMessageBox::critical(this, QStringLiteral("Save results"),
                              QStringLiteral("The results could not be saved to %1.\n\n%2")
                                  .arg(QDir::toNativeSeparators(path), *failure));
    }
}
