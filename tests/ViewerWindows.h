#pragma once

// The viewer windows a test has opened from the result list.
#include "ResultWindow.h"
#include "viewer/frmView.h"

#include <QApplication>
#include <QList>

inline QList<frmView *> openViewers()
{
    QList<frmView *> viewers;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<frmView *>(widget); viewer && viewer->isVisible())
            viewers.append(viewer);
    }
    return viewers;
}

inline void closeViewers()
{
    qDeleteAll(openViewers());
}

// Opens the rows (1-based, in display order) in viewers, as the Options
// menu's internal viewer does, and returns the viewers then open.
inline QList<frmView *> viewRows(Form1 &form, const QList<qsizetype> &rowNumbers)
{
    form.ListView1->clearSelection();
    selectRows(form, rowNumbers);
    form.mnuLVPopupViewInt->trigger();
    return openViewers();
}
