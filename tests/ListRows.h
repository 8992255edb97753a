/*
 * Reads a result list's texts for one column from the top row down, taking the name column from
 * each item's own text and any other column from its sub-items.
 */
#pragma once

// What a result list shows, row by row from the top.
#include "core/results/ResultText.h"
#include "widgets/ListView.h"

#include <QStringList>

inline QStringList columnTexts(ListView &view, ResultText::Column column)
{
    QStringList texts;
    ListItemCollection &items = view.ListItems();
    // Items are addressed from 1 up to and including Count().
    for (qsizetype i = 1; i <= items.Count(); ++i) {
        const ListItem item = items.Item(i);
        texts << (column == ResultText::Name ? item.Text() : item.SubItems(column));
    }
    return texts;
}

inline QStringList rowNames(ListView &view)
{
    return columnTexts(view, ResultText::Name);
}

inline QStringList rowFolders(ListView &view)
{
    return columnTexts(view, ResultText::InFolder);
}
