/*
 * Runs the result list: a tree view over the result model that keeps the sort key and order in the
 * model and turns header clicks, released buttons and keys, double clicks, and the copy and menu
 * keys into signals. A row whose tooltip needs no file gets its tooltip at once. A row whose
 * tooltip reads a file asks toolTipReader_ for the text and shows a placeholder until showAnswer
 * receives it. toolTipIndex_, toolTipPosition_ and toolTipAnswer_ hold that pending tooltip, and
 * dropToolTip cancels the read and clears all three when the pointer leaves the row or the
 * viewport.
 */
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
    // Header sections count from 0 and the signal counts from 1, so a click on the first column
    // sends 1.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit ColumnClick(column + 1); });
    connect(&toolTipReader_, &ResultToolTipReader::answered, this, &ListView::showAnswer);
    // Moves of the pointer tell when it leaves a row whose tooltip is read.
    viewport()->setMouseTracking(true);
}

void ListView::setSortKey(int key)
{
    model_->setSorting(key, model_->sortOrder());
    showSortIndicator();
}

void ListView::setSortOrder(int order)
{
    // Order 0 means ascending and any other value means descending, matching SortOrder's 0 and 1.
    model_->setSorting(model_->sortKey(), order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    showSortIndicator();
}

void ListView::setColumnWidthHmm(int column, int hundredthsOfMm)
{
    // There are 2540 hundredths of a millimetre in an inch. For example, 2540 gives 1 inch, which
    // is 96 pixels at 96 dpi; adding 0.5 before truncating rounds to the nearest pixel.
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
    // The margins are what the style takes from a default-sized section around its label, measured
    // on a sample rectangle rather than on the column itself.
    const int margins =
        option.rect.width() - header()->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header()).width();
    return header()->fontMetrics().horizontalAdvance(
               model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
        + margins;
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // The base class handles the release first, so selection has changed before the window hears
    // of it.
    emit MouseUp(int(event->button()));
}

// Replaces the view's own copy key, which copies the text of one cell. The
// menu keys are taken here, before they could become a context menu event
// that no one in the window answers.
void ListView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit CopyKey();
        return;
    }
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (event->key() == Qt::Key_Menu || shiftF10) {
        event->accept();
        emit MenuKey(currentRowPosition());
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Below the left end of the current row, brought into view first.
QPoint ListView::currentRowPosition()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return viewport()->mapToGlobal(QPoint(0, 0));
    // The row is scrolled into view before its rectangle is taken, so the point lies on screen.
    scrollTo(current);
    return viewport()->mapToGlobal(QPoint(0, visualRect(current).bottom()));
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
    switch (event->type()) {
    case QEvent::ToolTip:
        // A tooltip request outside any row falls through to the base class.
        if (!indexAt(static_cast<QHelpEvent *>(event)->pos()).isValid())
            break;
        showToolTip(*static_cast<QHelpEvent *>(event));
        return true;
    case QEvent::MouseMove:
        followPointer(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        dropToolTip();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

// A tooltip that reads a file says so until the answer comes.
void ListView::showToolTip(const QHelpEvent &help)
{
    const QModelIndex index = indexAt(help.pos());
    const ResultRow row = model_->shownRow(index.row());
    // A tooltip that reads no file needs no reader, and any pending read for another row is
    // cancelled first.
    if (!ResultToolTip::readsFile(row)) {
        dropToolTip();
        QToolTip::showText(help.globalPos(), ResultToolTip::text(row, searchedText_.text.toUcs4().size(), locale()),
                           viewport(), visualRect(index));
        return;
    }
    // Hovering again over the row already being read keeps that request running; a new row cancels
    // it and starts another, stored at column 0 so that any cell of the row matches.
    if (!toolTipIndex_.isValid() || toolTipIndex_.row() != index.row()) {
        dropToolTip();
        toolTipIndex_ = index.siblingAtColumn(0);
        toolTipReader_.request(row, searchedText_.text.toUcs4().size(), locale());
    }
    toolTipPosition_ = help.globalPos();
    // Until the answer arrives, the placeholder text is shown; later pauses on the same row show
    // the stored answer.
    QToolTip::showText(toolTipPosition_, toolTipAnswer_.value_or(ResultToolTip::reading), viewport(),
                       visualRect(index));
}

void ListView::showAnswer(const QString &toolTip)
{
    // An answer that arrives after the tooltip was dropped is ignored.
    if (!toolTipIndex_.isValid())
        return;
    toolTipAnswer_ = toolTip;
    QToolTip::showText(toolTipPosition_, toolTip, viewport(), visualRect(toolTipIndex_));
}

void ListView::followPointer(const QPoint &position)
{
    // Only a move onto another row, or off the rows, ends the pending tooltip; moves within the
    // row keep it.
    if (toolTipIndex_.isValid() && indexAt(position).row() != toolTipIndex_.row())
        dropToolTip();
}

void ListView::dropToolTip()
{
    if (!toolTipIndex_.isValid())
        return;
    toolTipReader_.cancel();
    toolTipIndex_ = QPersistentModelIndex();
    toolTipAnswer_.reset();
    QToolTip::hideText();
}

void ListView::showSortIndicator()
{
    header()->setSortIndicator(model_->sortKey(), model_->sortOrder());
}

QStringList ListView::selectedPaths()
{
    // Pending rows are merged first, so the selected rows refer to the model as shown.
    model_->mergePending();
    return model_->fullPaths(selectionModel()->selectedRows());
}
