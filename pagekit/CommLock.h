// The host's printer-communication lock (SharedAppInfo::pCommLock) held for a scope: whatever
// talks to the host's port outside the request runner holds it, so that the status poll and the
// runner's jobs wait meanwhile. A null lock (no host) holds nothing.
#pragma once

#include "platform/base/Sync.h"

namespace pagekit {

class CommLockScope {
public:
    explicit CommLockScope(CRITICAL_SECTION* lock) : m_lock(lock)
    {
        if (m_lock) EnterCriticalSection(m_lock);
    }
    ~CommLockScope()
    {
        if (m_lock) LeaveCriticalSection(m_lock);
    }
    CommLockScope(const CommLockScope&) = delete;
    CommLockScope& operator=(const CommLockScope&) = delete;

private:
    CRITICAL_SECTION* m_lock;
};

}   // namespace pagekit
