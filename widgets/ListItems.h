#pragma once

#include "core/results/ResultRow.h"

#include <QString>

class ListView;

// One row of the list, by its 1-based number in the shown order.
class ListItem {
public:
    ListItem(ListView *view, qsizetype number)
        : view_(view)
        , number_(number)
    {
    }

    QString Text() const;
    QString SubItems(int k) const; // k = 1..4: In folder, Size (kb), Date & Time, Result
    bool Selected() const;

private:
    QString columnText(int column) const;

    ListView *view_;
    qsizetype number_;
};

// The rows of the list, numbered from 1.
class ListItemCollection {
public:
    explicit ListItemCollection(ListView *view)
        : view_(view)
    {
    }

    void Clear();
    void Add(ResultRow row);
    qsizetype Count();
    ListItem Item(qsizetype i) { return ListItem(view_, i); }

private:
    ListView *view_;
};
