#pragma once

#include "system/files/FileDescriptor.h"

#include <QString>

// A per-user lock that the first running copy of the program holds for as
// long as it runs, so that a later copy can tell it is not alone. The lock
// is a file in the user's runtime folder ($XDG_RUNTIME_DIR), locked with
// flock(2): the system lets it go when the copy ends, however it ends.
class InstanceLock {
public:
    // Takes the lock in `folder` unless another copy holds it.
    explicit InstanceLock(const QString &folder = defaultFolder());

    // Whether another copy held the lock when this one tried.
    bool anotherCopyRunning() const { return anotherCopyRunning_; }

    static QString defaultFolder();

private:
    FileDescriptor file_;
    bool anotherCopyRunning_ = false;
};
