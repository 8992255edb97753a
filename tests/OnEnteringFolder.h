#pragma once

// Acting in the middle of a search: in the one turn of the event loop its
// walk takes on entering a folder.
#include "system/walk/DirList.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Runs `action` once, in the walk's turn on entering the folder whose path
// ends with `suffix`; `searching` tells whether the walk of `dirList` runs.
class OnEnteringFolder : public QObject {
public:
    OnEnteringFolder(const DirList &dirList, std::function<bool()> searching, const QString &suffix,
                     std::function<void()> action)
        : dirList_(dirList)
        , searching_(std::move(searching))
        , suffix_(suffix)
        , action_(std::move(action))
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (searching_() && !done_ && dirList_.Path().endsWith(suffix_)) {
                done_ = true;
                action_();
            }
        });
        timer_.start();
    }
    bool done() const { return done_; }

private:
    const DirList &dirList_;
    std::function<bool()> searching_;
    QString suffix_;
    std::function<void()> action_;
    QTimer timer_;
    bool done_ = false;
};
