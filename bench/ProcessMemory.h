#pragma once

// How much memory this process holds, as the kernel counts it.
#include <QByteArray>
#include <QFile>
#include <QString>

// A field of /proc/self/status in kB: VmRSS (now), VmHWM (the peak).
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}
