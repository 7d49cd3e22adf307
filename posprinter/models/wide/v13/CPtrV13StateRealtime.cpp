#include "posprinter/models/wide/v13/CPtrV13StateRealtime.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

CPtrV13StateRealtime::~CPtrV13StateRealtime() = default;

LONG CPtrV13StateRealtime::CheckRealtimeStatus(LONG* ext)
{
    *ext = 0;
    if (Property(pid::StatusRequests) == 0) return OPOS_SUCCESS;
    const LONG printer = CheckPrinterStatus(ext);
    if (printer != OPOS_SUCCESS && printer != OPOS_E_OFFLINE) return printer;
    using Check = LONG (CPtrCommonStateRealtime::*)(LONG*);
    static const Check kChecks[] = {&CPtrCommonStateRealtime::CheckErrorCause,
                                    &CPtrCommonStateRealtime::CheckOfflineCause, &CPtrCommonStateRealtime::CheckPaper,
                                    &CPtrCommonStateRealtime::CheckSlip};
    for (Check check : kChecks) {
        const LONG r = (this->*check)(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (printer == OPOS_E_OFFLINE) {
        *ext = 0;
        return OPOS_E_OFFLINE;
    }
    return CheckTakenSensor(ext);
}

LONG CPtrV13StateRealtime::CheckPrinterStatus(LONG* ext)
{
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(0, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    if (s & 0x20) {
        *ext = OPOS_EX_BUTTON_WAIT;
        return OPOS_E_EXTENDED;
    }
    return (s & 0x08) ? OPOS_E_OFFLINE : OPOS_SUCCESS;
}

LONG CPtrV13StateRealtime::CheckTakenSensor(LONG* ext)
{
    *ext = 0;
    if (!HasTakenSensor()) return OPOS_SUCCESS;
    BYTE s = 0;
    bool asked = false;
    LONG requestExt = 0;
    // A printer without the sensor does not answer: no label counts as waiting.
    if (Ask(8, -1, &s, &asked, &requestExt) != OPOS_SUCCESS || !asked) return OPOS_SUCCESS;
    if (s & 0x04) {
        *ext = OPOS_EX_LABEL_STATUS;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

CPtrV13LinerFreeStateRealtime::CPtrV13LinerFreeStateRealtime(CPtrBaseProperty** propertyHolder,
                                                             CPtrCommonRcmd** rcmdHolder, CPtrIO** ioHolder)
    : CPtrV13StateRealtime(propertyHolder, rcmdHolder, ioHolder)
{
    CPtrBaseProperty* p = propertyHolder ? *propertyHolder : nullptr;
    if (!p) return;
    posshared::COposRegistry reg;
    DWORD value = 0;
    m_takenSensor = reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, p->GetDeviceName()).c_str(), 0) ==
                        posshared::kRegOk &&
                    reg.QueryDword("TakenSensorFunction", &value) == posshared::kRegOk && value == 1;
}

CPtrV13LinerFreeStateRealtime::~CPtrV13LinerFreeStateRealtime() = default;

}   // namespace posprinter
