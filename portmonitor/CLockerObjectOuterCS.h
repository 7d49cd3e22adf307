// A lock over a critical section that someone else owns. Without a section, Lock and Unlock do
// nothing and return false.
#pragma once

#include "portmonitor/ILockerObject.h"

#include "platform/base/Sync.h"

namespace portmonitor {

class CLockerObjectOuterCS : public virtual ILockerObject {
public:
    explicit CLockerObjectOuterCS(CRITICAL_SECTION* section = nullptr) : m_section(section) {}
    CLockerObjectOuterCS(const CLockerObjectOuterCS&) = delete;
    CLockerObjectOuterCS& operator=(const CLockerObjectOuterCS&) = delete;

    bool Lock() override;
    bool Unlock() override;

protected:
    CRITICAL_SECTION* m_section;
};

}   // namespace portmonitor
