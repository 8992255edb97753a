/*
 * QSaveFile writes beside the target and replaces it on commit; a short write counts as failure.
 */
#include "system/files/FileSave.h"

#include <QSaveFile>

std::optional<QString> saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}
