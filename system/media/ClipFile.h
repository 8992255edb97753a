#pragma once

#include "core/formats/avi/AviClip.h"

#include <QString>

#include <optional>

// Animation clips from files, read as the viewer reads files: only a regular
// file, opened without ever blocking (a FIFO of that name cannot hang the
// window), and only when it is small enough to be a clip. A path that starts
// with ':' is a clip built into the program.
namespace ClipFile {

constexpr qint64 maxClipBytes = 64 * 1024 * 1024;

// The clip at `path`; nothing, with `error` set, when it cannot be read or
// is no clip.
std::optional<AviClip> load(const QString &path, QString *error = nullptr);

} // namespace ClipFile
