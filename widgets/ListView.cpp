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

void ListItemCollection::Clear()
{
    view_->resultModel()->clear();
}

void ListItemCollection::Add(ResultRow row)
{
    view_->resultModel()->add(std::move(row));
}

qsizetype ListItemCollection::Count()
{
    view_->resultModel()->mergePending();
    return view_->resultModel()->count();
}

QString ListItem::Text() const
{
    return columnText(ResultText::Name);
}

QString ListItem::SubItems(int k) const
{
    return columnText(k);
}

QString ListItem::columnText(int column) const
{
    const ResultRow &row = view_->resultModel()->rowAt(number_ - 1);
    return ResultText::columnText(row, column, QLocale());
}

bool ListItem::Selected() const
{
    view_->resultModel()->mergePending();
    return view_->selectionModel()->isRowSelected(int(number_ - 1), QModelIndex());
}
