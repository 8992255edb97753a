/*
 * A flat table model over a ResultStore. rows_ keeps rows in arrival order, namePrefixes_ runs
 * alongside it, and order_ maps each display row to an index in rows_. add stores a row and arms a
 * single-shot timer. When the timer fires, or when rowAt or setSorting need a settled order,
 * mergePending sorts the pending rows, appends them, and then merges them into place, moving
 * persistent indexes. While the list is ordered by name, add hands batches of pending rows to a
 * NameSortJob, and appendPendingInOrder later merges that job's sorted output with the rows it
 * sorts itself.
 */
#include "widgets/ResultListModel.h"

#include "system/desktop/FileMimeData.h"
#include "system/files/FileNameCodec.h"

#include <algorithm>
#include <set>

namespace {

struct ColumnFormat {
    const char *caption;
    Qt::Alignment alignment;
};

// Indexed by column number; data and headerData both read captions and alignments from this table.
constexpr ColumnFormat columnFormats[ResultText::ColumnCount] = {
    {"Name", Qt::AlignLeft | Qt::AlignVCenter},       {"In folder", Qt::AlignLeft | Qt::AlignVCenter},
    {"Size (kb)", Qt::AlignRight | Qt::AlignVCenter}, {"Date & Time", Qt::AlignLeft | Qt::AlignVCenter},
    {"Result", Qt::AlignHCenter | Qt::AlignVCenter},
};

// The first place in the sorted range [first, last) that `value` may take,
// found by steps doubling from `first` and then a binary search within the
// last step: about 2 log d comparisons for a place d rows from `first`.
template <typename Iterator, typename Less>
Iterator gallopingLowerBound(Iterator first, Iterator last, quint32 value, Less less)
{
    const std::ptrdiff_t count = last - first;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t probe = 0;
    // Probes land at 0, 2, 5, 10, 19… For a value that belongs at index 4, probes 0 and 2 compare
    // less and probe 5 does not, so the loop stops with low 3 and probe 5. Everything before low
    // is known to be less, and first[probe] is not less.
    for (std::ptrdiff_t step = 1; probe < count && less(first[probe], value); step *= 2) {
        low = probe + 1;
        probe = low + step;
    }
    // The place lies in [low, probe]. Searching [low, probe) returns probe when every entry there
    // is less, and min keeps the end inside the range.
    return std::lower_bound(first + low, first + std::min(probe, count), value, less);
}

} // namespace

ResultListModel::ResultListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Because add starts the timer only when it is idle, the first row after a merge fixes the
    // next merge at most 150 ms later, and later rows do not push it back.
    mergeTimer_.setSingleShot(true);
    mergeTimer_.setInterval(mergeIntervalMs);
    connect(&mergeTimer_, &QTimer::timeout, this, &ResultListModel::mergePending);
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    // Only merged rows are counted; rows still pending stay out of views until mergePending.
    return parent.isValid() ? 0 : int(order_.size());
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultText::ColumnCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= order_.size())
        return {};
    const ResultRowView row = rows_.view(order_[size_t(index.row())]);
    switch (role) {
    case Qt::DisplayRole:
        return FileNameCodec::displayText(ResultText::columnText(row, index.column(), locale_));
    case ExactTextRole:
        return ResultText::columnText(row, index.column(), locale_);
    case Qt::TextAlignmentRole:
        return int(columnFormats[index.column()].alignment);
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultText::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(columnFormats[section].caption);
    if (role == Qt::TextAlignmentRole)
        return int(columnFormats[section].alignment);
    return {};
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList ResultListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData *ResultListModel::mimeData(const QModelIndexList &indexes) const
{
    return FileMimeData::forPaths(fullPaths(indexes));
}

QStringList ResultListModel::fullPaths(const QModelIndexList &indexes) const
{
    // A selection holds one index per cell; the set keeps each row once and yields them in
    // ascending display order.
    std::set<int> displayRows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && size_t(index.row()) < order_.size())
            displayRows.insert(index.row());
    }
    QStringList paths;
    paths.reserve(qsizetype(displayRows.size()));
    for (int displayRow : displayRows)
        paths.append(ResultText::fullPath(rows_.view(order_[size_t(displayRow)])));
    return paths;
}

Qt::DropActions ResultListModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::LinkAction;
}

void ResultListModel::clear()
{
    // Stopping the timer keeps a merge from firing on an emptied store.
    mergeTimer_.stop();
    beginResetModel();
    // The job reads the names about to go.
    sortJob_.reset();
    firstUnsorted_ = 0;
    rows_.clear();
    namePrefixes_.clear();
    // shrink_to_fit releases the memory a large earlier search left in these vectors.
    namePrefixes_.shrink_to_fit();
    order_.clear();
    order_.shrink_to_fit();
    firstPending_ = 0;
    endResetModel();
}

void ResultListModel::add(const ResultRow &row)
{
    rows_.add(row);
    namePrefixes_.push_back(ResultOrder::namePrefix(row.name));
    // The new row stays pending, outside order_, until a merge.
    if (!mergeTimer_.isActive())
        mergeTimer_.start();
    // A batch goes aside only when ordering by name, when at least sortBatchRows rows have
    // gathered since the last batch, and when no job is still running. Rows that gather while a
    // job runs go in the next batch, which may then hold more than sortBatchRows.
    if (sortKey_ != ResultText::Name || size_t(rows_.size()) - firstUnsorted_ < sortBatchRows
        || (sortJob_ && !sortJob_->done()))
        return;
    // Counts the rows handed to jobs but not yet merged. After eight batches of 4096 this is
    // 32768, so the next full batch merges everything instead of starting a ninth job.
    if (firstUnsorted_ - firstPending_ >= mostRowsSortedAside)
        mergePending();
    else
        sortBatchAside();
}

// The rows gathered since the last batch go to a new job, with those the
// last job sorted.
void ResultListModel::sortBatchAside()
{
    // add only calls this once the earlier job is done. Its sorted output seeds the new job, so
    // the job always covers rows firstPending_ to firstUnsorted_.
    std::vector<ResultOrder::NamedRow> sorted = sortJob_ ? sortJob_->take() : std::vector<ResultOrder::NamedRow>();
    std::vector<ResultOrder::NamedRow> batch;
    batch.reserve(size_t(rows_.size()) - firstUnsorted_);
    for (size_t row = firstUnsorted_; row < size_t(rows_.size()); ++row)
        batch.push_back(namedRow(quint32(row)));
    firstUnsorted_ = size_t(rows_.size());
    sortJob_ = std::make_unique<NameSortJob>(std::move(sorted), std::move(batch), sortOrder_ == Qt::DescendingOrder);
}

ResultOrder::NamedRow ResultListModel::namedRow(quint32 row) const
{
    const QStringView name = rows_.name(row);
    // The entry points at the name's UTF-16 inside rows_, so it is valid only while rows_ keeps
    // that name.
    return {namePrefixes_[row], name.utf16(), quint32(name.size()), row};
}

// The pending rows, in sort order, at the end of order_: those of the sort
// job as it sorted them, merged with the rest, sorted here.
void ResultListModel::appendPendingInOrder()
{
    const size_t unsortedAt = order_.size();
    // Rows from firstUnsorted_ on were never given to a job and are sorted here. With no job,
    // firstUnsorted_ equals firstPending_, so every pending row is sorted here.
    for (size_t i = firstUnsorted_; i < size_t(rows_.size()); ++i)
        order_.push_back(quint32(i));
    sortRows(order_.begin() + qsizetype(unsortedAt), order_.end());
    firstPending_ = firstUnsorted_ = size_t(rows_.size());
    if (!sortJob_)
        return;
    const std::vector<ResultOrder::NamedRow> sorted = sortJob_->take();
    sortJob_.reset();
    const std::vector<quint32> unsorted(order_.begin() + qsizetype(unsortedAt), order_.end());
    order_.resize(unsortedAt);
    auto fromJob = sorted.begin();
    // Two sorted runs are merged. For example, the job's [b, d] and these [a, c, e] give a, b, c,
    // d, e.
    for (const quint32 row : unsorted) {
        for (; fromJob != sorted.end() && comesBefore(fromJob->row, row); ++fromJob)
            order_.push_back(fromJob->row);
        order_.push_back(row);
    }
    for (; fromJob != sorted.end(); ++fromJob)
        order_.push_back(fromJob->row);
}

void ResultListModel::mergePending()
{
    mergeTimer_.stop();
    if (firstPending_ == size_t(rows_.size()))
        return;
    const size_t shown = order_.size();
    // The rows are first announced as appended at the end, then moved to their sorted places by
    // the layout change below.
    beginInsertRows(QModelIndex(), int(shown), int(rows_.size() - 1));
    appendPendingInOrder();
    endInsertRows();

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The old order is copied only when persistent indexes exist, since it is needed only to move
    // them.
    const std::vector<quint32> oldOrder = persistentIndexList().isEmpty() ? std::vector<quint32>() : order_;
    // Each new row's place is searched from the place of the one before:
    // a few comparisons where the new rows are dense among the shown ones,
    // about log n where they are sparse, never a comparison with every row.
    std::vector<quint32> merged;
    merged.reserve(order_.size());
    auto from = order_.begin();
    const auto shownEnd = order_.begin() + qsizetype(shown);
    // The added rows are already sorted, so each one's place is at or after the last, and the
    // search starts from there.
    for (auto added = shownEnd; added != order_.end(); ++added) {
        const auto place =
            gallopingLowerBound(from, shownEnd, *added, [this](quint32 a, quint32 b) { return comesBefore(a, b); });
        merged.insert(merged.end(), from, place);
        merged.push_back(*added);
        from = place;
    }
    // Shown rows after the last added row's place keep their order at the end.
    merged.insert(merged.end(), from, shownEnd);
    order_.swap(merged);
    if (!oldOrder.empty())
        updatePersistentIndexes(oldOrder);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ResultRow ResultListModel::rowAt(qsizetype displayRow)
{
    // Merging first makes displayRow refer to the settled order; order_.at throws
    // std::out_of_range for a row past the end.
    mergePending();
    return rows_.row(order_.at(size_t(displayRow)));
}

void ResultListModel::setSorting(int key, Qt::SortOrder order)
{
    // Merging first puts every row, including those held by a job, into order_, so the full
    // re-sort below covers all of them under the new key.
    mergePending();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    sortKey_ = key;
    sortOrder_ = order;
    const std::vector<quint32> oldOrder = order_;
    sortRows(order_.begin(), order_.end());
    updatePersistentIndexes(oldOrder);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool ResultListModel::comesBefore(quint32 a, quint32 b) const
{
    // By name only the names are read, not the rows' other facts.
    const int byColumn = sortKey_ == ResultText::Name
        ? ResultOrder::compareNames(namePrefixes_[a], namePrefixes_[b],
                                    [&] { return std::pair(rows_.name(a), rows_.name(b)); })
        : ResultOrder::compareRows(rows_.view(a), rows_.view(b), sortKey_);
    return ResultOrder::comesFirst(byColumn, sortOrder_ == Qt::DescendingOrder, a, b);
}

// By name, each row's prefix and name are copied next to its index first,
// so that most comparisons read neighbouring memory instead of the rows'.
void ResultListModel::sortRows(std::vector<quint32>::iterator first, std::vector<quint32>::iterator last) const
{
    // For keys other than name, each comparison reads both rows from the store.
    if (sortKey_ != ResultText::Name) {
        std::sort(first, last, [this](quint32 a, quint32 b) { return comesBefore(a, b); });
        return;
    }
    std::vector<ResultOrder::NamedRow> named;
    named.reserve(size_t(last - first));
    for (auto row = first; row != last; ++row)
        named.push_back(namedRow(*row));
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    // The comparator reads only the copied entries, not the model.
    std::sort(named.begin(), named.end(), [descending](const ResultOrder::NamedRow &a, const ResultOrder::NamedRow &b) {
        return ResultOrder::comesBeforeByName(a, b, descending);
    });
    // The row indexes are written back over [first, last) in sorted order.
    std::transform(named.begin(), named.end(), first, [](const ResultOrder::NamedRow &entry) { return entry.row; });
}

void ResultListModel::updatePersistentIndexes(const std::vector<quint32> &oldOrder)
{
    const QModelIndexList before = persistentIndexList();
    if (before.isEmpty())
        return;
    // Maps each rows_ index to its new display row; order_ holds every index below rows_.size(),
    // so each slot that is read has been set.
    std::vector<int> newRowOf(size_t(rows_.size()));
    for (size_t row = 0; row < order_.size(); ++row)
        newRowOf[order_[row]] = int(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRowOf[oldOrder[size_t(index.row())]], index.column()));
    changePersistentIndexList(before, after);
}
