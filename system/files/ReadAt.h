#pragma once

#include <QtGlobal>

// Reads up to `capacity` bytes of the open file `fd` from `offset` with
// pread(2), so that the file's own read position is left alone, until the
// buffer is full or the file ends; a call cut short by a signal goes on.
// The bytes read, or -1 on an error.
qint64 readAt(int fd, qint64 offset, char *buffer, qsizetype capacity);
