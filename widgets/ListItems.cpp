/*
 * Gives the list's rows a collection-and-item interface over the view's result model: each call
 * reads or changes the model at once, and counting and selection first merge the model's pending
 * rows.
 */
#include "widgets/ListItems.h"

#include "core/results/ResultText.h"
#include "widgets/ListView.h"

#include <QItemSelectionModel>
#include <QLocale>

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
    // number_ counts from 1, so item 1 reads model row 0.
    const ResultRow row = view_->resultModel()->rowAt(number_ - 1);
    return ResultText::columnText(row, column, QLocale());
}

bool ListItem::Selected() const
{
    view_->resultModel()->mergePending();
    return view_->selectionModel()->isRowSelected(int(number_ - 1), QModelIndex());
}
