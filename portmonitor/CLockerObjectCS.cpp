#include "portmonitor/CLockerObjectCS.h"

namespace portmonitor {

CLockerObjectCS::CLockerObjectCS() : CLockerObjectOuterCS(new CRITICAL_SECTION)
{
    InitializeCriticalSection(m_section);
}

CLockerObjectCS::~CLockerObjectCS()
{
    DeleteCriticalSection(m_section);
    delete m_section;
    m_section = nullptr;
}

}   // namespace portmonitor
