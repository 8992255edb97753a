/*
 * Fills the Look-in box by packing the browsable mount points into one NUL-separated text and
 * cutting it apart again. takeItem pops items one at a time, and appendDriveEntries loops until
 * only the closing NUL remains, adding each item that is not empty.
 */
#include "mainwindow/Search1.h"

#include "system/walk/MountPoints.h"

#include <QComboBox>

namespace Search1 {

namespace {

constexpr QChar nul = u'\0';

} // namespace

QString getDriveStrings()
{
    return driveStringsOf(browsableMountPoints());
}

QString driveStringsOf(const QStringList &mountPoints)
{
    QString text;
    for (const QString &mountPoint : mountPoints)
        text += mountPoint + nul;
    // For example, "/" and "/home" give "/\0/home\0\0", and the final NUL marks the end of the
    // list.
    return text + nul;
}

QString takeItem(QString &text)
{
    const qsizetype end = text.indexOf(nul);
    if (end < 0)
        return QString();
    const QString item = text.left(end);
    text.remove(0, end + 1);
    return item;
}

void appendDriveEntries(QComboBox *lookIn, QString driveStrings)
{
    while (driveStrings != QString(nul) && driveStrings.contains(nul)) {
        const QString item = takeItem(driveStrings);
        if (!item.isEmpty())
            lookIn->addItem(item);
    }
}

void listDrives(QComboBox &txtDrive)
{
    appendDriveEntries(&txtDrive, getDriveStrings());
}

} // namespace Search1
