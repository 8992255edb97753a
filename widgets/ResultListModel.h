#pragma once

#include "core/results/ResultOrder.h"
#include "core/results/ResultStore.h"
#include "core/results/ResultText.h"
#include "system/results/NameSortJob.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

// The rows of the result list, kept in the order of one column. Rows added
// during a search are gathered and merged into their sorted places in one
// step a few times a second, so a search over many folders does not
// re-order and repaint the whole list at every folder. In the meantime,
// when the list is ordered by name, the rows gathered are sorted in batches
// on another thread (see NameSortJob).
class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // The exact text of a column, which reaches the file even where the
        // name is not valid UTF-8 (the display text shows such bytes as U+FFFD).
        ExactTextRole = Qt::UserRole + 1,
    };
    static constexpr int mergeIntervalMs = 150;
    // The rows gathered that go to be sorted on another thread together, and
    // how many sorted rows may wait for a merge: past that they are merged
    // at once, so that a search adding rows quickly keeps them, sorted
    // twice over while merging, in a few megabytes.
    static constexpr size_t sortBatchRows = 4096;
    static constexpr size_t mostRowsSortedAside = 32768;

    explicit ResultListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows are dragged out as the files they name (see FileMimeData.h),
    // copied or linked by the receiver, never moved.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    void clear();
    void add(const ResultRow &row);
    // Rows held, those not yet merged into view included.
    qsizetype count() const { return rows_.size(); }
    // Merges the rows added since the last merge into the visible order.
    void mergePending();
    // The full path of each row `indexes` holds a cell of, once a row, in
    // display order.
    QStringList fullPaths(const QModelIndexList &indexes) const;
    // The row shown at `displayRow` (0-based), pending rows merged first.
    ResultRow rowAt(qsizetype displayRow);
    // The row shown at `displayRow` now, with no merge that could move it.
    ResultRow shownRow(qsizetype displayRow) const { return rows_.row(order_.at(size_t(displayRow))); }

    int sortKey() const { return sortKey_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setSorting(int key, Qt::SortOrder order);

private:
    bool comesBefore(quint32 a, quint32 b) const;
    void sortRows(std::vector<quint32>::iterator first, std::vector<quint32>::iterator last) const;
    ResultOrder::NamedRow namedRow(quint32 row) const;
    void sortBatchAside();
    void appendPendingInOrder();
    void updatePersistentIndexes(const std::vector<quint32> &oldOrder);

    ResultStore rows_;                                  // in the order they were added
    std::vector<ResultOrder::NamePrefix> namePrefixes_; // of rows_, which they order by name mostly alone
    std::vector<quint32> order_;                        // visible order: indexes into rows_
    size_t firstPending_ = 0;                           // rows_ from here on are not in order_ yet
    // Pending rows before this one are with sortJob_, which sorts them
    // (with rows it sorted before) while the window goes on.
    size_t firstUnsorted_ = 0;
    std::unique_ptr<NameSortJob> sortJob_;
    int sortKey_ = ResultText::Name;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QLocale locale_;
    QTimer mergeTimer_;
};
