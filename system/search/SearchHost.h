#pragma once

#include "core/results/ResultRow.h"
#include "core/search/ContentQuery.h"

// What a search asks of the window that runs it. The window reads its
// controls at every call, so a criterion changed while a search runs counts
// from the next folder on.
class SearchHost {
public:
    virtual ~SearchHost() = default;

    // Whether the sub-folders of the folder just entered are searched too.
    virtual bool subFoldersWanted() = 0;
    // Whether entry `fileIndex` of the file list passes the size criterion.
    virtual bool solveSize(qsizetype fileIndex) = 0;
    // What the files' contents must hold; an empty text tests none.
    virtual ContentQuery contentQuery() = 0;
    // The folder whose files are about to be tested, as its folder text.
    virtual void showFolder(const QString &folderText) = 0;
    // A file that passed every criterion.
    virtual void addResult(ResultRow row) = 0;
};
