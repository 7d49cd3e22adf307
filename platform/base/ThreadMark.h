// A running thread's own mark: its thread pointer, read from a register (no call), distinct for
// every thread alive, as a thread's id is. For looks made many times a print ("is it this thread
// that holds it?"), where asking the thread library for the id costs a call each time.
#pragma once

#if !defined(__x86_64__) && !defined(__aarch64__)
#include <pthread.h>
#endif

namespace plat {

using ThreadMark = const void*;

// The calling thread's mark; never null.
inline ThreadMark thisThreadMark()
{
#if defined(__x86_64__) || defined(__aarch64__)
    return __builtin_thread_pointer();
#else
    return reinterpret_cast<ThreadMark>(pthread_self());
#endif
}

}   // namespace plat
