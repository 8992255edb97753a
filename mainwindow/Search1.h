#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class FileOperationService;
class QComboBox;
class QWidget;
class frmView;

// The procedures that serve every window: the drive list of the Look-in box
// (Search1.cpp), what the result actions and the about window ask of the
// desktop (results/ShellRequests.cpp), and the viewer window loaded last
// (viewer/frmView.cpp).
namespace Search1 {

// The drive list: the mount points, handed over as one text of
// NUL-terminated items with one more NUL at the end.
QString getDriveStrings();
// The drive text for the given mount points.
QString driveStringsOf(const QStringList &mountPoints);
// Cuts the first NUL-terminated item off `text` and returns it; an empty
// text, leaving `text` as it is, when there is no NUL.
QString takeItem(QString &text);
// Appends one entry of the Look-in box per item of `driveStrings`. The
// fill ends at the final NUL, and also when the text runs out without one.
void appendDriveEntries(QComboBox *lookIn, QString driveStrings);
// Appends the drive entries to the Look-in box `txtDrive`.
void listDrives(QComboBox &txtDrive);

// Opens a file's full path with the default application for its type, or
// a "mailto:" or web address with the one for its scheme. False when no
// application took it.
bool runFile(const QString &target);

// Opens a "mailto:" or web address as runFile does, and tells the user in
// a message owned by `owner` when nothing can open it.
void openAddress(const QString &address, QWidget *owner);

// Opens a file in the user's text editor, the path as one argument.
void runWithTextEditor(const QString &path);

// Shows the file manager's properties dialog of the file, or ours, owned
// by `owner`, when no file manager answers.
void showProperties(const QString &path, QWidget *owner);

// Asks the file manager to show the files, selected in their folders, in
// one request; when none answers, opens each distinct folder holding them
// with the desktop's default application for folders, and names in a
// message owned by `owner` the folders that nothing could open.
void showInFolders(const QStringList &paths, QWidget *owner);

// The request flags: deleted files stay recoverable in the trash.
quint32 getOpFlags();

// Hands the files to the file-operation service in one request: `op` 1
// moves and 2 copies them into `destination`, 3 deletes them.
void doFileOp(FileOperationService &service, const QStringList &sources, int op, const QString &destination);

// The viewer window loaded last; null until one loads and after it closes.
extern QPointer<frmView> lastViewer;

} // namespace Search1
