/*
 * Answers the receipt's paper question by a single real-time request and reports slip and
 * cartridges as free of trouble without asking the printer. The kit's base class does the asking;
 * this class supplies its own command ids and reads the paper byte.
 */
#include "posprinter2/output/CPtrCommonStateRealtime.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter2 {

using namespace plat::opos;

CPtrCommonStateRealtime::CPtrCommonStateRealtime(printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrIO** ioHolder)
    : printerkit::CPtrCommonStateRealtime(propertyHolder, rcmdHolder, ioHolder, printerkit::kServiceBPortCommandIds)
{}

LONG CPtrCommonStateRealtime::CheckPaper(LONG* ext)
{
    *ext = 0;
    if (Property(printerkit::stid::CapPresent, 0) == 0) return OPOS_SUCCESS;
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(3, -1, &s, &asked, ext);
    // A failed request hands back its own result and whatever ext holds; a request that was not
    // made returns success here, because r is then OPOS_SUCCESS.
    if (r != OPOS_SUCCESS || !asked) return r;
    // Bit 0x40 alone decides: 0x72 & 0x40 is non-zero and reports the receipt empty, while 0x12
    // passes.
    if (s & 0x40) {
        *ext = OPOS_EPTR_REC_EMPTY;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

// The receipt-only printers have neither slip nor cartridges to ask about.
LONG CPtrCommonStateRealtime::CheckSlip(LONG* ext)
{
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CheckCartridges(LONG* ext)
{
    *ext = 0;
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
