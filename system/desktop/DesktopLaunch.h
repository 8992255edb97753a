#pragma once

#include <QByteArray>
#include <QString>

// Starting other programs the way the desktop does, through GIO and the
// freedesktop MIME-apps lists. No shell is involved: a path reaches the
// program as one argument, whatever characters it holds.
namespace DesktopLaunch {

// Opens a file (a full path, as file system bytes) with the default
// application for its type. False when there is none or it cannot start.
bool openFile(const QByteArray &path);

// Opens a "mailto:" or web address with the default application for its
// scheme.
bool openUri(const QString &uri);

// Opens a file in the user's text editor: the application registered for
// text/plain.
bool openInTextEditor(const QByteArray &path);

} // namespace DesktopLaunch
