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

// Selects rows of the result list (1-based, in display order), keeping the
// rows selected before.
inline void selectRows(Form1 &form, const QList<qsizetype> &rowNumbers)
{
    for (const qsizetype row : rowNumbers)
        form.ListView1->selectionModel()->select(form.ListView1->model()->index(int(row - 1), 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// A main window whose result list holds the given rows, some selected.
struct Window {
    MemoryStore store;
    RecordingService service;
    Form1 form{&store, &service};

    void addRow(const QString &path, ResultRow::Finding finding = ResultRow::Finding::NotTested, qint64 position = 0)
    {
        const qsizetype slash = path.lastIndexOf(u'/');
        form.ListView1->ListItems().Add(ResultRow{path.mid(slash + 1), path.left(slash + 1), 0, 0, finding, position});
        form.ListView1->ListItems().Count(); // merges the row into view
    }
    void addRows(const QStringList &paths)
    {
        for (const QString &path : paths)
            addRow(path);
    }
    void select(const QList<qsizetype> &rowNumbers) { selectRows(form, rowNumbers); }
};
