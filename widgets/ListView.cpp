#include "widgets/ListView.h"

#include "widgets/ReportView.h"
#include "widgets/ResultToolTip.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , model_(new ResultListModel(this))
    , items_(this)
{
    setModel(model_);
    setUpReportView(*this);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setTextElideMode(Qt::ElideRight);
    header()->setSortIndicatorShown(true);
    showSortIndicator();
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit ColumnClick(column + 1); });
}

void ListView::setSortKey(int key)
{
    model_->setSorting(key, model_->sortOrder());
    showSortIndicator();
}

void ListView::setSortOrder(int order)
{
    model_->setSorting(model_->sortKey(), order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    showSortIndicator();
}

void ListView::setColumnWidthHmm(int column, int hundredthsOfMm)
{
    const double inches = hundredthsOfMm / 2540.0;
    setColumnWidth(column, std::max(int(inches * logicalDpiX() + 0.5), captionWidth(column)));
}

// The narrowest the column shows its whole caption in: the caption and
// the header's margins around it, the sort arrow aside.
int ListView::captionWidth(int column) const
{
    QStyleOptionHeader option;
    option.initFrom(header());
    option.rect = QRect(0, 0, header()->defaultSectionSize(), header()->sizeHint().height());
    const int margins =
        option.rect.width() - header()->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header()).width();
    return header()->fontMetrics().horizontalAdvance(
               model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
        + margins;
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    emit MouseUp(int(event->button()));
}

// Replaces the view's own copy key, which copies the text of one cell.
void ListView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit CopyKey();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeView::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit KeyUp(event->key());
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit DblClick();
}

bool ListView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    if (!index.isValid())
        return QTreeView::viewportEvent(event);
    const QString tip = ResultToolTip::text(model_->shownRow(index.row()), matchLength_, locale());
    QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
    return true;
}

void ListView::showSortIndicator()
{
    header()->setSortIndicator(model_->sortKey(), model_->sortOrder());
}

QStringList ListView::selectedPaths()
{
    model_->mergePending();
    return model_->fullPaths(selectionModel()->selectedRows());
}
