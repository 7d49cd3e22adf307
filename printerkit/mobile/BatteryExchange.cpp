#include "printerkit/mobile/BatteryExchange.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/parts/CPtrIO.h"

namespace printerkit::mobile {

namespace {

constexpr BYTE kBatteryRequest[] = {0x10, 0x14, 0x07, 0x05};
constexpr LONG kReplyNone = 0, kReplyHeader = 6, kHandlingOff = 0;
constexpr DWORD kReplyWaitMs = 5000;
constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 0x08, -1, 0, 0x350, 0};

}   // namespace

LONG ExchangeBattery(CPtrIO& io, CPtrBaseState* state, BatteryHandling handling, CStringEx* reply, LONG* ext)
{
    *ext = 0;
    if (reply) reply->clear();
    const auto undo = [&] {
        if (state) state->SetBatteryStatusHandling(kHandlingOff);
        io.PrepareReply(kReplyNone, 0);
    };
    io.PrepareReply(kReplyHeader, 1);
    if (state) state->SetBatteryStatusHandling(static_cast<LONG>(handling));
    const CStringEx request(kBatteryRequest, static_cast<int>(sizeof kBatteryRequest));
    if (const LONG r = io.OutputCommand(request, kRequestRecord, ext); r != plat::opos::OPOS_SUCCESS) {
        undo();
        return r;
    }
    const bool answered = io.WaitForReply(kReplyWaitMs) == 0;
    if (answered && reply) {
        CStringEx counted, other;
        io.GetReplies(counted, *reply, other);
    }
    undo();
    if (answered) return plat::opos::OPOS_SUCCESS;
    *ext = plat::opos::OPOS_EX_NO_REPLY;
    return plat::opos::OPOS_E_ILLEGAL;
}

}   // namespace printerkit::mobile
