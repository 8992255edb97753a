/*
 * Builds drag-and-drop and clipboard data for a list of paths: each path is turned back into file
 * system bytes for a CRLF-ended text/uri-list entry, and into display text for a newline-joined
 * plain-text form.
 */
#include "system/desktop/FileMimeData.h"

#include "system/desktop/FileManager.h"
#include "system/files/FileNameCodec.h"

#include <QMimeData>

namespace FileMimeData {

QMimeData *forPaths(const QStringList &paths)
{
    QByteArray uriList;
    QStringList lines;
    for (const QString &path : paths) {
        // text/uri-list ends every line with CRLF (RFC 2483).
        uriList += FileManager::fileUri(FileNameCodec::encode(path)).toLatin1() + "\r\n";
        lines.append(FileNameCodec::displayText(path));
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uriList);
    data->setText(lines.join(u'\n'));
    return data;
}

} // namespace FileMimeData
