#pragma once

#include <QStringList>

class QMimeData;

// Files handed to other programs by drag and drop or the clipboard: their
// file: URIs, escaped from the exact bytes of each path so that a name that
// is not valid UTF-8 still reaches its file, and their paths as plain text
// for programs that take text alone.
namespace FileMimeData {

// `paths`: full paths in the codec's text form (see FileNameCodec.h). The
// caller owns the result.
QMimeData *forPaths(const QStringList &paths);

} // namespace FileMimeData
