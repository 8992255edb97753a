#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes `bytes` as the whole content of the file at `path`, all or
// nothing: they go to a temporary file beside it, which replaces the file
// only once complete, so a failure leaves neither a partial file nor a
// changed one. The reason, readable by a person, when it fails.
std::optional<QString> saveFile(const QString &path, const QByteArray &bytes);
