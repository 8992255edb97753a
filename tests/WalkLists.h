#pragma once

// The folder list and the file list that follows it into every folder it
// shows, as the main window keeps them for its walks.
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"

#include <QObject>

struct WalkLists {
    WalkLists()
    {
        filList.setPattern(QStringLiteral("*"));
        QObject::connect(&dirList, &DirList::Change, &dirList, [this] {
            filList.setPath(dirList.Path());
            filList.Refresh();
        });
    }

    DirList dirList;
    FileList filList{&dirList};
};
