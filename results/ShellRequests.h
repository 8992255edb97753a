#pragma once

#include <QString>
#include <QStringList>

class FileOperationService;
class QObject;
class QWidget;

// What the result actions ask of the desktop: open, edit, show properties,
// show in their folders, and move, copy or delete through the
// file-operation service.
namespace Search1 {

// Opens a file's full path with the default application for its type, or
// a "mailto:" or web address with the one for its scheme.
void runFile(const QString &target);

// Opens a file in the user's text editor, the path as one argument.
void runWithTextEditor(const QString &path);

// Shows the file manager's properties dialog of the file, or ours, owned
// by `owner`, when no file manager answers.
void showProperties(const QString &path, QWidget *owner);

// Asks the file manager to show the files, selected in their folders, in
// one request; when none answers, opens each distinct folder holding them
// with the desktop's default application for folders.
void showInFolders(const QStringList &paths, QObject *context);

// The request flags: deleted files stay recoverable in the trash.
quint32 getOpFlags();

// Hands the files to the file-operation service in one request: `op` 1
// moves and 2 copies them into `destination`, 3 deletes them.
void doFileOp(FileOperationService &service, const QStringList &sources, int op, const QString &destination);

} // namespace Search1
