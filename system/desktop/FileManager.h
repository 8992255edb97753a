#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>

// The desktop's file manager, reached over D-Bus through the freedesktop
// org.freedesktop.FileManager1 interface.
namespace FileManager {

// Asks the file manager to show its properties dialog of the file at
// `path` (file system bytes). Runs `fallback` instead, in the context of
// `context`, when no file manager is there or it refuses.
void showItemProperties(const QByteArray &path, QObject *context, std::function<void()> fallback);

// Asks the file manager to show the files at `paths` (file system bytes)
// selected in their folders, all in one request. Runs `fallback` instead,
// as above, when no file manager is there or it refuses.
void showItems(const QList<QByteArray> &paths, QObject *context, std::function<void()> fallback);

// The file: URI of a path, any bytes escaped.
QString fileUri(const QByteArray &path);

} // namespace FileManager
