#pragma once

#include <sys/stat.h>

namespace FileOps {

// Keeps what cp -p and G_FILE_COPY_ALL_METADATA keep: extended attributes,
// the owner where allowed, permissions, and times, set last. Like
// g_file_copy, a detail that cannot be kept is no failure. `to` was
// created asking for `createdMode`: its mode is set again only when that,
// less the creation mask, is not the mode of `facts`.
void copyMetadata(int from, int to, const struct stat &facts, mode_t createdMode);

} // namespace FileOps
