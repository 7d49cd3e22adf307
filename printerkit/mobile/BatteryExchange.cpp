/*
 * Sends the battery request and waits for its reply, with the state's battery handling switched on
 * only for that time. The expected reply and the handling are set before the send, so that an
 * answer coming at once is already awaited.
 */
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
    const auto handlingOff = [&] {
        if (state) state->SetBatteryStatusHandling(kHandlingOff);
    };
    // Shared by a failed send and a missing answer, so that neither leaves a reply expected that
    // nobody waits for.
    const auto undo = [&] {
        handlingOff();
        io.PrepareReply(kReplyNone, 0);
    };
    io.PrepareReply(kReplyHeader, 1);
    if (state) state->SetBatteryStatusHandling(static_cast<LONG>(handling));
    const CStringEx request(kBatteryRequest, static_cast<int>(sizeof kBatteryRequest));
    if (const LONG r = io.OutputCommand(request, kRequestRecord, ext); r != plat::opos::OPOS_SUCCESS) {
        undo();
        return r;
    }
    if (io.WaitForReply(kReplyWaitMs) != 0) {
        undo();
        *ext = plat::opos::OPOS_EX_NO_REPLY;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    if (reply) {
        // Only the middle list is wanted; the other two are taken to satisfy the call and dropped.
        CStringEx counted, other;
        io.GetReplies(counted, *reply, other);
    }
    // The reply stays in the port part's buffers for a family that reads it again.
    handlingOff();
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace printerkit::mobile
