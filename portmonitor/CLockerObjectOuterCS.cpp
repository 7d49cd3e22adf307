#include "portmonitor/CLockerObjectOuterCS.h"

namespace portmonitor {

bool CLockerObjectOuterCS::Lock()
{
    if (!m_section) return false;
    EnterCriticalSection(m_section);
    return true;
}

bool CLockerObjectOuterCS::Unlock()
{
    if (!m_section) return false;
    LeaveCriticalSection(m_section);
    return true;
}

}   // namespace portmonitor
