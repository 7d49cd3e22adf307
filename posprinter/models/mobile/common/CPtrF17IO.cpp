/*
 * Waits for an output in two stages: the send first, then the print, and the print only when the
 * send succeeded. A failed send with the DummyLines bit leaves a byte count in m_lineBytes, which
 * GetDummySize hands out; otherwise the earlier count stays.
 */
#include "posprinter/models/mobile/common/CPtrF17IO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

CPtrF17IO::~CPtrF17IO() = default;

LONG CPtrF17IO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    // A long output outlasts the printer's going away: more time, and the power-off notice does
    // not end the wait.
    const bool longOutput = (info.Control & kLongOutput) != 0;
    SendWaitRules rules;
    if (longOutput) {
        rules.extraLimitMs = kLongOutputExtraMs;
        rules.powerOffEnds = false;
    }
    return WaitSendDoneWith(length, ext, info, rules);
}

LONG CPtrF17IO::WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    const LONG r = WaitSendDone(length, ext, info);
    if (r == OPOS_SUCCESS) return WaitPrintDone(ext, info);
    if (info.Control & PtrControl::DummyLines) {
        // A band of 24 rows by 576 dots gives 1728 bytes. The product is formed in 64 bits, so it
        // cannot overflow before the division.
        const long long dots = static_cast<long long>(Property(stid::RasterBandY, info.Station)) *
            Property(stid::LineWidth, info.Station) / 8;
        m_lineBytes = static_cast<LONG>(dots);
    }
    return r;
}

}   // namespace posprinter
