// The legacy printer's real-time status: the kit's real-time requests (ESC = 1, then DLE EOT n,
// answered even while the printer is busy or offline) with this builder's ids (the printer
// selection 50, the request 101), each answer turned into a result and extended code. The
// control makes one for each fresh status it needs (the recovery, the port's recovery) and
// deletes it again; the printer state's own status stays untouched.
//
// The checks in order: the error cause (111 with 100003, 100005, 100004 or 100006), the offline
// cause (the cover 114/201 only with CapCoverSensor; paper being fed 108), the rolls (asked only
// with a journal or receipt: 114/202, 114/203), the slip (asked only with a slip: 106/10010 out of
// its mode), the cartridges the capabilities name, the printer status (offline 108). Nothing is
// asked while maker value 0x10002 is 0. No status byte within 5000 ms: 106 with 10007.
#pragma once

#include "posprinterlegacy/output/CPtrIO.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"

namespace posprinterlegacy {

class CPtrCommonStateRealtime : public printerkit::CPtrCommonStateRealtime {
public:
    CPtrCommonStateRealtime(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                            printerkit::CPtrIO** ioHolder)
        : printerkit::CPtrCommonStateRealtime(propertyHolder, rcmdHolder, ioHolder, kPortCommandIds)
    {}

    // 0 at once while maker value 0x10002 is 0; else the first trouble found.
    LONG CheckRealtimeStatus(LONG* ext) { return GetRealtimeStatus(ext); }
};

}   // namespace posprinterlegacy
