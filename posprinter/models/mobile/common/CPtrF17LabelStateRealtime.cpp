/*
 * Queries the printer's real-time status and turns it into an OPOS result. GetRealtimeStatus runs
 * its checks in a fixed order and returns the first failure, holding an offline result back until
 * the cause, paper and slip checks have passed. Only an online printer is asked for its label
 * status.
 */
#include "posprinter/models/mobile/common/CPtrF17LabelStateRealtime.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {
// Has to equal CPtrF17LabelRcmd::kLabelStatusRequest, or the builder would not produce the label
// request.
constexpr LONG kLabelStatus = 10005;
}

LONG CPtrF17LabelStateRealtime::CheckLabelStatus(LONG* ext)
{
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(kLabelStatus, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    // Bit 2 alone decides: 0x16 reports the label status, 0x12 is success.
    if (s & 0x04) {
        *ext = OPOS_EX_LABEL_STATUS;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

LONG CPtrF17LabelStateRealtime::GetRealtimeStatus(LONG* ext)
{
    *ext = 0;
    if (Property(pid::StatusRequests) == 0) return OPOS_SUCCESS;
    LONG r = CheckPrinterStatus(ext);
    if (r != OPOS_SUCCESS && r != OPOS_E_OFFLINE) return r;
    const bool offline = r == OPOS_E_OFFLINE;
    for (auto check :
         {&CPtrF17LabelStateRealtime::CheckErrorCause, &CPtrF17LabelStateRealtime::CheckOfflineCause,
          &CPtrF17LabelStateRealtime::CheckPaper, &CPtrF17LabelStateRealtime::CheckSlip}) {
        r = (this->*check)(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (offline) {
        *ext = 0;
        return OPOS_E_OFFLINE;
    }
    return CheckLabelStatus(ext);
}

}   // namespace posprinter
