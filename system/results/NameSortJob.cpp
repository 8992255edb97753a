/*
 * Sorts the new rows on a worker thread, then merges them with the rows already sorted into a new
 * vector that replaces sorted_. Both take and the destructor join the thread before sorted_ is
 * read or freed.
 */
#include "system/results/NameSortJob.h"

#include <algorithm>
#include <iterator>

using ResultOrder::NamedRow;

NameSortJob::NameSortJob(std::vector<NamedRow> sorted, std::vector<NamedRow> rows, bool descending)
    : sorted_(std::move(sorted))
    , descending_(descending)
{
    // The thread starts in the body, after sorted_ and descending_ are set, since run reads both.
    thread_ = std::thread([this, rows = std::move(rows)]() mutable { run(std::move(rows)); });
}

NameSortJob::~NameSortJob()
{
    if (thread_.joinable())
        thread_.join();
}

std::vector<NamedRow> NameSortJob::take()
{
    if (thread_.joinable())
        thread_.join();
    return std::move(sorted_);
}

void NameSortJob::run(std::vector<NamedRow> rows)
{
    const auto before = [this](const NamedRow &a, const NamedRow &b) {
        return ResultOrder::comesBeforeByName(a, b, descending_);
    };
    // The merge needs both inputs in the same order, so the new rows are sorted with the same
    // comparison first.
    std::sort(rows.begin(), rows.end(), before);
    std::vector<NamedRow> merged;
    merged.reserve(sorted_.size() + rows.size());
    std::merge(sorted_.begin(), sorted_.end(), rows.begin(), rows.end(), std::back_inserter(merged), before);
    sorted_.swap(merged);
    // Set only after the swap and with release, so a caller that sees done() true also sees the
    // merged rows.
    done_.store(true, std::memory_order_release);
}
