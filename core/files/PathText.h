#pragma once

#include <QByteArray>
#include <QString>

// Joining and splitting of '/'-separated paths, as text or as the file
// system's bytes. Nothing here looks at the file system.
namespace PathText {

// The path without slashes at its end; "/" stays "/".
QByteArray withoutTrailingSlashes(QByteArray path);
// The folder followed by '/', unless it already ends in one.
QByteArray withTrailingSlash(const QByteArray &folder);
QString withTrailingSlash(const QString &folder);

// The name after the last '/' (slashes at the end ignored); empty for "/".
QByteArray fileName(const QByteArray &path);
// The folder holding `path`: "/" for a name at the root, "." for a path
// without a '/'.
QByteArray parentFolder(const QByteArray &path);

// `name` in `folder`.
QByteArray joined(const QByteArray &folder, const QByteArray &name);
QString joined(const QString &folder, const QString &name);

} // namespace PathText
