#include "about/TesterList.h"

#include "widgets/ReportView.h"

#include <QHeaderView>
#include <QMouseEvent>

TesterList::TesterList(QWidget *parent)
    : QTreeWidget(parent)
{
    setUpReportView(*this);
    setMouseTracking(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit ColumnClick(column + 1); });
}

void TesterList::setSortKey(int key)
{
    sortKey_ = key;
    sortItems(key, Qt::AscendingOrder);
}

void TesterList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    QTreeWidget::mousePressEvent(event);
}

void TesterList::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit MouseUp(int(event->button()));
}
