#include "core/results/ResultStore.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a block's header costs nothing per name; a name longer
// than this gets a block of its own.
constexpr qsizetype nameBlockUnits = 1 << 18;

} // namespace

void ResultStore::add(const ResultRow &row)
{
    Q_ASSERT(row.name.size() <= longestName);
    rows_.push_back({storeName(row.name), storeFolder(row.folder), quint32(row.name.size()), quint32(row.finding),
                     row.size, row.modifiedMs, row.position});
}

void ResultStore::clear()
{
    rows_.clear();
    rows_.shrink_to_fit();
    folders_.clear();
    folders_.shrink_to_fit();
    nameBlocks_.clear();
    lastBlockUsed_ = 0;
}

ResultRowView ResultStore::view(qsizetype index) const
{
    const StoredRow &row = rows_[size_t(index)];
    return {nameOf(row), folders_[row.folder], row.size, row.modifiedMs, ResultRow::Finding(row.finding), row.position};
}

ResultRow ResultStore::row(qsizetype index) const
{
    const ResultRowView view = this->view(index);
    return {view.name.toString(), folders_[rows_[size_t(index)].folder], view.size, view.modifiedMs, view.finding,
            view.position};
}

quint64 ResultStore::storeName(QStringView name)
{
    const qsizetype units = name.size();
    if (nameBlocks_.empty() || lastBlockUsed_ + units > nameBlockUnits) {
        // Not cleared first: the block's memory is touched only as names fill it.
        nameBlocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(std::max(units, nameBlockUnits))));
        lastBlockUsed_ = 0;
    }
    const quint64 at = quint64(nameBlocks_.size() - 1) << 32 | quint64(lastBlockUsed_);
    if (units > 0)
        std::memcpy(nameBlocks_.back().get() + lastBlockUsed_, name.utf16(), size_t(units) * sizeof(char16_t));
    lastBlockUsed_ += units;
    // A name too long for a shared block fills its own.
    if (units > nameBlockUnits)
        lastBlockUsed_ = nameBlockUnits;
    return at;
}

// Rows come folder by folder: a folder is stored once per run of its rows.
quint32 ResultStore::storeFolder(const QString &folder)
{
    if (folders_.empty() || !(folders_.back().isSharedWith(folder) || folders_.back() == folder))
        folders_.push_back(folder);
    return quint32(folders_.size() - 1);
}

QStringView ResultStore::nameOf(const StoredRow &row) const
{
    const char16_t *block = nameBlocks_[size_t(row.nameAt >> 32)].get();
    return QStringView(block + (row.nameAt & 0xFFFFFFFFu), qsizetype(row.nameLength));
}
