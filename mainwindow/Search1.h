#pragma once

#include <QString>
#include <QStringList>

class Form1;
class QComboBox;

// The drive list of the Look-in box: the mount points, handed over as one
// text of NUL-terminated items with one more NUL at the end.
namespace Search1 {

QString getDriveStrings();
// The drive text for the given mount points.
QString driveStringsOf(const QStringList &mountPoints);
// Cuts the first NUL-terminated item off `text` and returns it; an empty
// text, leaving `text` as it is, when there is no NUL.
QString takeItem(QString &text);
// Appends one entry of the Look-in box per item of `driveStrings`. The
// fill ends at the final NUL, and also when the text runs out without one.
void appendDriveEntries(QComboBox *lookIn, QString driveStrings);
void listDrives(Form1 &form);

} // namespace Search1
