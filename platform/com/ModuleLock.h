// The lock count of an in-process server module: every live object and every
// IClassFactory::LockServer(TRUE) holds the module; DllCanUnloadNow answers S_OK only when none is
// left.
//
// The count must be the module's own, while this library is one shared object for the whole
// process. So the count lives in header code with hidden visibility: each module (and the program)
// that includes this header gets a copy of its own, and the objects of the automation helpers
// capture the address of their module's count when the module constructs them.
#pragma once

#include "platform/com/Unknown.h"

#include <atomic>

namespace plat::com {

__attribute__((visibility("hidden"))) inline std::atomic<LONG>& moduleLockCount()
{
    static std::atomic<LONG> count{0};
    return count;
}

class ModuleLock {
public:
    __attribute__((visibility("hidden"))) static void lock() { moduleLockCount().fetch_add(1); }
    __attribute__((visibility("hidden"))) static void unlock() { moduleLockCount().fetch_sub(1); }
    __attribute__((visibility("hidden"))) static LONG count() { return moduleLockCount().load(); }
    // S_OK when nothing holds the module, S_FALSE otherwise: the body of DllCanUnloadNow.
    __attribute__((visibility("hidden"))) static HRESULT canUnloadNow()
    {
        return moduleLockCount().load() == 0 ? S_OK : S_FALSE;
    }
};

}   // namespace plat::com
