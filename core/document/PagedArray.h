#pragma once

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

// A growing array kept in fixed pages of 2^pageBits elements: growing never
// moves what is stored, so a huge array needs no second copy of itself
// while it grows, and unused room is at most one page.
template <class T, int pageBits>
class PagedArray {
public:
    qint64 size() const { return size_; }

    T operator[](qint64 index) const { return pages_[index >> pageBits][index & mask]; }

    void append(T value)
    {
        if ((size_ & mask) == 0 && (size_ >> pageBits) == qint64(pages_.size())) [[unlikely]]
            addPage();
        pages_[size_ >> pageBits][size_ & mask] = value;
        ++size_;
    }

    void append(const T *values, qint64 count)
    {
        while (count > 0) {
            if ((size_ >> pageBits) == qint64(pages_.size()))
                addPage();
            const qint64 room = pageSize - (size_ & mask);
            const qint64 taken = std::min(room, count);
            std::copy_n(values, taken, &pages_[size_ >> pageBits][size_ & mask]);
            size_ += taken;
            values += taken;
            count -= taken;
        }
    }

    // Keeps the first `size` elements and the pages they need.
    void truncate(qint64 size)
    {
        size_ = std::min(size, size_);
        pages_.resize((size_ + mask) >> pageBits);
    }

    qint64 memoryBytes() const
    {
        return qint64(pages_.size()) * pageSize * qint64(sizeof(T)) + qint64(pages_.capacity() * sizeof(pages_[0]));
    }

private:
    void addPage() { pages_.push_back(std::make_unique_for_overwrite<T[]>(pageSize)); }

    static constexpr qint64 pageSize = qint64(1) << pageBits;
    static constexpr qint64 mask = pageSize - 1;

    std::vector<std::unique_ptr<T[]>> pages_;
    qint64 size_ = 0;
};
