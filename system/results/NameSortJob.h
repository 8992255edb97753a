#pragma once

#include "core/results/ResultOrder.h"

#include <atomic>
#include <thread>
#include <vector>

// Sorts rows by name on a thread of its own and merges them into rows
// sorted before, so that the window's thread, which adds the rows of a
// search, does not also spend its time ordering them. The names must stay
// where they are until the job is taken or destroyed.
class NameSortJob {
public:
    // Sorts `rows` and merges them into `sorted`, which is in the same order.
    NameSortJob(std::vector<ResultOrder::NamedRow> sorted, std::vector<ResultOrder::NamedRow> rows,
                bool descending);
    // Waits for the job to end.
    ~NameSortJob();
    NameSortJob(const NameSortJob &) = delete;
    NameSortJob &operator=(const NameSortJob &) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // Waits for the job to end; all the rows, in order.
    std::vector<ResultOrder::NamedRow> take();

private:
    void run(std::vector<ResultOrder::NamedRow> rows);

    std::vector<ResultOrder::NamedRow> sorted_;
    const bool descending_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};
