/*
 * Keeps the one-based tree_ beside the plain heights: node i holds the sum of the heights of items
 * i - (i & -i) + 1 through i, counted from 1.
 */
#include "widgets/HeightIndex.h"

#include <bit>

void HeightIndex::reset(std::vector<qreal> heights)
{
    heights_ = std::move(heights);
    // Node 0 is unused.
    tree_.assign(heights_.size() + 1, 0);
    for (size_t node = 1; node < tree_.size(); ++node) {
        tree_[node] += heights_[node - 1];
        // Each node adds its sum into the next node that covers it, which builds the tree in one
        // pass; heights a, b, c, d give nodes a, a+b, c, a+b+c+d.
        const size_t parent = node + (node & -node);
        if (parent < tree_.size())
            tree_[parent] += tree_[node];
    }
}

void HeightIndex::setHeight(qsizetype item, qreal height)
{
    // The difference goes to every node whose range includes the item.
    const qreal change = height - heights_[size_t(item)];
    heights_[size_t(item)] = height;
    for (size_t node = size_t(item) + 1; node < tree_.size(); node += node & -node)
        tree_[node] += change;
}

qreal HeightIndex::top(qsizetype item) const
{
    qreal sum = 0;
    // E.g. top(3) adds node 3 (c) and node 2 (a+b).
    for (size_t node = size_t(item); node > 0; node -= node & -node)
        sum += tree_[node];
    return sum;
}

qsizetype HeightIndex::itemAt(qreal y) const
{
    if (heights_.empty())
        return -1;
    // Descends to the last node whose prefix sum stays at or below y.
    size_t node = 0;
    qreal rest = y;
    for (size_t step = std::bit_floor(heights_.size()); step > 0; step /= 2) {
        const size_t next = node + step;
        // E.g. with heights 10, 20, 30 and y 15: node 2 (30) exceeds y, node 1 (10) fits, so item
        // 1 is returned.
        if (next < tree_.size() && tree_[next] <= rest) {
            node = next;
            rest -= tree_[next];
        }
    }
    // A y at or past the total reaches n and is clamped to the last item; a negative y leaves node
    // 0.
    return std::min(qsizetype(node), size() - 1);
}
