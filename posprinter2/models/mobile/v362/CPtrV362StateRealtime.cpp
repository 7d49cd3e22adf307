/*
 * Extends the service's real-time checks by one request whose stop bit becomes an extended error,
 * sent only once those checks have passed.
 */
#include "posprinter2/models/mobile/v362/CPtrV362StateRealtime.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/V362Codes.h"

namespace posprinter2 {

using namespace plat::opos;

namespace {

constexpr LONG kExtraStatus = 8;
constexpr BYTE kStopBit = 0x04;

}   // namespace

CPtrV362StateRealtime::~CPtrV362StateRealtime() = default;

LONG CPtrV362StateRealtime::GetRealtimeStatus(LONG* ext)
{
    const LONG r = CPtrCommonStateRealtime::GetRealtimeStatus(ext);
    return r != OPOS_SUCCESS ? r : CheckExtendedStatus(ext);
}

// The pointer is written without a test, so it must not be null.
LONG CPtrV362StateRealtime::CheckExtendedStatus(LONG* ext)
{
    BYTE status = 0;
    bool asked = false;
    if (Ask(kExtraStatus, -1, &status, &asked, ext) != OPOS_SUCCESS || !asked) {
        *ext = 0;
        // The code is cleared first, so success carries no leftover from the request.
        return OPOS_SUCCESS;
    }
    if (!(status & kStopBit)) return OPOS_SUCCESS;
    *ext = v362::ExtStopCondition;
    return OPOS_E_EXTENDED;
}

}   // namespace posprinter2
