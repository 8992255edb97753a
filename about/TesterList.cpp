#include "about/TesterList.h"

#include "widgets/ReportView.h"

#include <QHeaderView>
#include <QMouseEvent>

TesterList::TesterList(QWidget *parent)
    : QTreeWidget(parent)
{
    setUpReportView(*this);
    // Track-select: the row under the pointer becomes the selected one, so
    // that the right-button menu acts on the row the user points at.
    setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this, &QAbstractItemView::setCurrentIndex);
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
