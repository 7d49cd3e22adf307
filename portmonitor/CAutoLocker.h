// Holds a lock for one scope: entered at construction, left at destruction (on every way out).
#pragma once

#include "portmonitor/ILockerObject.h"

namespace portmonitor {

class CAutoLocker {
public:
    explicit CAutoLocker(ILockerObject* lock);
    virtual ~CAutoLocker();
    CAutoLocker(const CAutoLocker&) = delete;
    CAutoLocker& operator=(const CAutoLocker&) = delete;

private:
    ILockerObject* m_lock;
};

}   // namespace portmonitor
