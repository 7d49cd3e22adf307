#include "posprinterlegacy/output/CPtrAsyncProcessID.h"

#include "platform/opos/OposConstants.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {
// The printer state's items: the power is off; the printer is on line.
constexpr LONG kItemPowerOff = 4, kItemOnline = 6, kDevice = -1;
constexpr LONG kOfflineLooks = 5;
constexpr DWORD kOfflineLookMs = 500;
}   // namespace

CPtrAsyncProcessID::~CPtrAsyncProcessID() { Stop(); }

void CPtrAsyncProcessID::PrepareSend(printerkit::PTR_DATA_INFO& info) { info.Options = kSendOptions; }

LONG CPtrAsyncProcessID::CheckOnline(LONG outputId)
{
    printerkit::CPtrBaseState* state = State();
    if (!state) return OPOS_SUCCESS;
    if (state->IsState(kItemOnline, kDevice) == 1) {
        m_offlineCount = 0;
        return OPOS_SUCCESS;
    }
    if (m_offlineCount > kOfflineLooks) {
        const LONG r = state->IsState(kItemPowerOff, kDevice) == 1 ? OPOS_E_NOHARDWARE : OPOS_E_OFFLINE;
        ReportJobError(r, 0, outputId);
        return r;
    }
    // A stop ends the pause and the wait with it; nothing is reported.
    if (WaitForSingleObject(m_stop.get(), kOfflineLookMs) == WAIT_OBJECT_0) return OPOS_E_ILLEGAL;
    ++m_offlineCount;
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
