// Holds one of the MICR core's mutexes (a platform mutex handle) for an access; a null handle
// holds nothing.
#pragma once

#include "platform/base/Sync.h"

namespace micr {

class MutexHold {
public:
    explicit MutexHold(const plat::UniqueHandle& m) : m_handle(m.get())
    {
        if (m_handle) WaitForSingleObject(m_handle, INFINITE);
    }
    ~MutexHold()
    {
        if (m_handle) ReleaseMutex(m_handle);
    }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    HANDLE m_handle;
};

}   // namespace micr
