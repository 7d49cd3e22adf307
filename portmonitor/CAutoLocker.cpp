/*
 * Calls Lock and later Unlock on the given object; null skips both.
 */
#include "portmonitor/CAutoLocker.h"

namespace portmonitor {

CAutoLocker::CAutoLocker(ILockerObject* lock) : m_lock(lock)
{
    if (m_lock) m_lock->Lock();
}

CAutoLocker::~CAutoLocker()
{
    if (m_lock) m_lock->Unlock();
}

}   // namespace portmonitor
