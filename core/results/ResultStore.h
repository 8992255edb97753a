#pragma once

#include "core/results/ResultRow.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

// The rows of a search, kept small: a million rows take well under 100
// bytes each. Names lie in large shared blocks of text instead of a string
// each, and rows of one folder share its folder text.
class ResultStore {
public:
    void add(const ResultRow &row);
    void clear();

    qsizetype size() const { return qsizetype(rows_.size()); }
    ResultRowView view(qsizetype index) const;
    QStringView name(qsizetype index) const { return nameOf(rows_[size_t(index)]); }
    ResultRow row(qsizetype index) const;

private:
    // 40 bytes: the length and the finding share a word.
    struct StoredRow {
        quint64 nameAt;          // block index in the high 32 bits, offset in the low ones
        quint32 folder;          // index into folders_
        quint32 nameLength : 24; // UTF-16 units: a file's name has at most 255 bytes
        quint32 finding : 8;     // a ResultRow::Finding
        qint64 size;
        qint64 modifiedMs;
        qint64 position;
    };
    static constexpr qsizetype longestName = (1 << 24) - 1;

    quint64 storeName(QStringView name);
    quint32 storeFolder(const QString &folder);
    QStringView nameOf(const StoredRow &row) const;

    // In blocks, so that growing never copies, and never holds, every row twice.
    std::deque<StoredRow> rows_;
    std::vector<QString> folders_;
    std::vector<std::unique_ptr<char16_t[]>> nameBlocks_;
    qsizetype lastBlockUsed_ = 0; // units used in nameBlocks_.back()
};
