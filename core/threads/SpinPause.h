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

// Watches for `done()` up to `tries` times, with a pause between: for a
// wait that mostly ends within microseconds, sooner over than a sleep and a
// wake-up. Whether `done()` came true.
template <class Done>
bool spinUntil(Done &&done, int tries)
{
    for (int tried = 0; tried < tries; ++tried) {
        if (done())
            return true;
        spinPause();
    }
    return done();
}
