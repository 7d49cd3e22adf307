// The real-time status of the second printer service: the kit's real-time status requests
// (ESC = 1, then DLE EOT n) with this service's command ids, for the receipt only: the error
// cause, the offline cause, the receipt's paper sensor and the printer status, in this order.
#pragma once

#include "printerkit/parts/CPtrCommonStateRealtime.h"

namespace posprinter2 {

class CPtrCommonStateRealtime : public printerkit::CPtrCommonStateRealtime {
public:
    CPtrCommonStateRealtime(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                            printerkit::CPtrIO** ioHolder);

    // 0 at once while maker property 0x10002 is 0; else the first trouble found.
    LONG CheckRealtimeStatus(LONG* ext) { return GetRealtimeStatus(ext); }
    // Paper end of the receipt (114/203), asked only while CapRecPresent of the receipt is set.
    LONG CheckPaper(LONG* ext) override;
    LONG CheckSlip(LONG* ext) override;
    LONG CheckCartridges(LONG* ext) override;
};

}   // namespace posprinter2
