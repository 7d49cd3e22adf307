// The real-time status of the label family V362 at enabling: the service's checks, then the
// family's extra status DLE EOT 8 3, whose bit 0x04 is the stop condition (114/100008).
#pragma once

#include "posprinter2/output/CPtrCommonStateRealtime.h"

namespace posprinter2 {

class CPtrV362StateRealtime : public CPtrCommonStateRealtime {
public:
    using CPtrCommonStateRealtime::CPtrCommonStateRealtime;
    ~CPtrV362StateRealtime() override;

    // The service's checks; when they pass, CheckExtendedStatus.
    LONG GetRealtimeStatus(LONG* ext) override;
    // ESC = 1, DLE EOT 8 3: 114/100008 for a status byte with bit 0x04; an unanswered request is 0.
    virtual LONG CheckExtendedStatus(LONG* ext);
};

}   // namespace posprinter2
