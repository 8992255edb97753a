#pragma once

#include <QtGlobal>

#include <vector>

// Heights of a run of items one below the other, with the top of any item
// and the item at any height in O(log n), as a Fenwick tree of the heights.
class HeightIndex {
public:
    void reset(std::vector<qreal> heights);

    qsizetype size() const { return qsizetype(heights_.size()); }
    qreal height(qsizetype item) const { return heights_[size_t(item)]; }
    void setHeight(qsizetype item, qreal height);

    // The sum of the heights of the items before `item`.
    qreal top(qsizetype item) const;
    qreal total() const { return top(size()); }
    // The item that covers `y`: the first one when y is above them all, the
    // last one when below. -1 when there are no items.
    qsizetype itemAt(qreal y) const;

private:
    std::vector<qreal> heights_;
    std::vector<qreal> tree_;
};
