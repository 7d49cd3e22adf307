// A lock that owns its critical section, from construction to destruction. Re-entrant on the same
// thread, no time-out.
#pragma once

#include "portmonitor/CLockerObjectOuterCS.h"

namespace portmonitor {

class CLockerObjectCS : public CLockerObjectOuterCS {
public:
    CLockerObjectCS();
    ~CLockerObjectCS() override;
};

}   // namespace portmonitor
