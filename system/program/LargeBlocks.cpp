/*
 * Fixes glibc's mmap threshold; with another C library the call does nothing.
 */
#include "system/program/LargeBlocks.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace LargeBlocks {

void returnToSystemWhenFreed()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace LargeBlocks
