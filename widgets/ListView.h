#pragma once

#include "widgets/ResultListModel.h"

#include <QTreeView>

class ListView;

// One row of the list, by its 1-based number in the shown order.
class ListItem {
public:
    ListItem(ListView *view, qsizetype number) : view_(view), number_(number) {}

    QString Text() const;
    QString SubItems(int k) const; // k = 1..4: In folder, Size (kb), Date & Time, Result
    bool Selected() const;

private:
    QString columnText(int column) const;

    ListView *view_;
    qsizetype number_;
};

// The rows of the list, numbered from 1.
class ListItemCollection {
public:
    explicit ListItemCollection(ListView *view) : view_(view) {}

    void Clear();
    void Add(ResultRow row);
    qsizetype Count();
    ListItem Item(qsizetype i) { return ListItem(view_, i); }

private:
    ListView *view_;
};

// The result list: a report view over the result model with the sort key
// and order as properties.
class ListView : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(int SortKey READ SortKey WRITE setSortKey)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder)
public:
    explicit ListView(QWidget *parent = nullptr);

    ResultListModel *resultModel() const { return model_; }
    ListItemCollection &ListItems() { return items_; }

    int SortKey() const { return model_->sortKey(); }
    void setSortKey(int key);
    int SortOrder() const { return model_->sortOrder() == Qt::AscendingOrder ? 0 : 1; }
    void setSortOrder(int order);

    // Column width in hundredths of a millimetre, as the list is designed.
    void setColumnWidthHmm(int column, int hundredthsOfMm);

private:
    ResultListModel *model_;
    ListItemCollection items_;
};
