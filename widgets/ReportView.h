#pragma once

#include <QHeaderView>
#include <QTreeView>

// Makes a tree view a flat report of rows: whole rows selected, nothing
// edited, clickable column headers that keep their widths.
inline void setUpReportView(QTreeView &view)
{
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.header()->setSectionsClickable(true);
    view.header()->setStretchLastSection(false);
}
