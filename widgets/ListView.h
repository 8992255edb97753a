#pragma once

#include "widgets/ListItems.h"
#include "widgets/ResultListModel.h"

#include <QTreeView>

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
