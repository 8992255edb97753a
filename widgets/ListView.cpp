#include "widgets/ListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , model_(new ResultListModel(this))
    , items_(this)
{
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setTextElideMode(Qt::ElideRight);
}

void ListView::setSortKey(int key)
{
    model_->setSorting(key, model_->sortOrder());
}

void ListView::setSortOrder(int order)
{
    model_->setSorting(model_->sortKey(), order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListView::setColumnWidthHmm(int column, int hundredthsOfMm)
{
    const double inches = hundredthsOfMm / 2540.0;
    setColumnWidth(column, int(inches * logicalDpiX() + 0.5));
}
