#pragma once

// A main window for the result actions' tests, its file operations
// recorded instead of run.
#include "MemoryStore.h"
#include "mainwindow/Form1.h"
#include "system/fileops/FileOperationService.h"
#include "widgets/ListView.h"

#include <QItemSelectionModel>

class RecordingService : public FileOperationService {
public:
    void run(const FileOperationRequest &request) override { requests.append(request); }
    QList<FileOperationRequest> requests;
};

// A main window whose result list holds the given rows, some selected.
struct Window {
    MemoryStore store;
    RecordingService service;
    Form1 form{&store, &service};

    void addRows(const QStringList &paths)
    {
        for (const QString &path : paths) {
            const qsizetype slash = path.lastIndexOf(u'/');
            form.ListView1->ListItems().Add(
                ResultRow{path.mid(slash + 1), path.left(slash + 1), 0, 0, ResultRow::Finding::NotTested, 0});
        }
        form.ListView1->ListItems().Count(); // merges the rows into view
    }
    void select(const QList<int> &rowNumbers)
    {
        for (int row : rowNumbers)
            form.ListView1->selectionModel()->select(form.ListView1->model()->index(row - 1, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};
