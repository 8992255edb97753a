#pragma once

// Tells the processor that the thread is waiting in a loop for another
// thread, which spares the other hyperthread of the core and the memory
// bus meanwhile.
inline void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
