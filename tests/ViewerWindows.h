#pragma once

// The viewer windows a test has opened.
#include "viewer/frmView.h"

#include <QApplication>
#include <QList>

inline QList<frmView *> openViewers()
{
    QList<frmView *> viewers;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<frmView *>(widget); viewer && viewer->isVisible())
            viewers.append(viewer);
    }
    return viewers;
}
