/*
 * Opens or creates the lock file without following a symbolic link, then tries a non-blocking
 * exclusive flock, retrying whenever a signal interrupts the call.
 */
#include "system/program/InstanceLock.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

InstanceLock::InstanceLock(const QString &folder)
    : file_(::open(QFile::encodeName(folder + QStringLiteral("/tarn-finder.lock")).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
{
    // A lock that cannot be made at all tells nothing of other copies.
    if (!file_.isOpen())
        return;
    int result;
    do
        result = ::flock(file_.get(), LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // Only EWOULDBLOCK means another copy holds the lock; any other failure leaves the flag false.
    anotherCopyRunning_ = result != 0 && errno == EWOULDBLOCK;
}

QString InstanceLock::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
