// The MICR core's command exchange: the send that waits for its report, the reply hand-shake, the
// real-time status query and its decoders, the type-ID and MICR-state queries and the lamp.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <initializer_list>

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kNetworkInterface = 3;
constexpr DWORD kSendWaitMs = 3000, kNetworkSendWaitMs = 15000, kPollMs = 10;
// Output's mode bits and id.
constexpr LONG kModeAhead = 3, kModeReply = 4, kOutputId = 1;
constexpr LONG kSendDone = 0, kSendRemoved = 2, kSendAccepted = 3;
constexpr LONG kPowerOff = 2002;
constexpr LONG kSlipCondition = 10, kOfflineExecutionCondition = 1000;
// Extended codes of the status bits.
constexpr LONG kExCoverOpen = 201, kExReceiptEmpty = 203, kExCartridgeRemoved = 211, kExCartridgeEmpty = 212,
               kExHeadCleaning = 213;

// One bit test of a decoder: the first bit of the status byte that is set gives its answer.
struct BitAnswer {
    BYTE bits;
    LONG result, extended;
};
LONG firstSet(LONG status, std::initializer_list<BitAnswer> rows, LONG& ext)
{
    for (const BitAnswer& row : rows)
        if (status & row.bits) {
            ext = row.extended;
            return row.result;
        }
    return OPOS_SUCCESS;
}

}   // namespace

// ---- the hand-shake

void CProcCommon::ArmReply(DWORD flag)
{
    SetEventFlag(flag);
    ResetEvent(m_hReplyEvent.get());
}

bool CProcCommon::AwaitReply(DWORD ms)
{
    if (m_pControl->WaitForSingleObjectWPM(m_hReplyEvent.get(), ms) == WAIT_OBJECT_0) return true;
    SetEventFlag(kAwaitNone);
    SetEvent(m_hReplyEvent.get());
    return false;
}

LONG CProcCommon::SendAndAwait(const CStringEx& command, LONG lenient, DWORD ms, LONG timeoutExt, LONG& ext)
{
    if (const LONG s = OutputSync(command, 0, 1, lenient)) {
        ext = s;
        return OPOS_E_ILLEGAL;
    }
    if (!AwaitReply(ms)) {
        ext = timeoutExt;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// ---- the send

void CProcCommon::AwaitPortReport(DWORD ms)
{
    m_pControl->WaitForSingleObjectWPM(m_hPortReport.get(), ms);
    // Cleared before the caller looks: a report after the look sets it again for the next wait.
    ResetEvent(m_hPortReport.get());
}

LONG CProcCommon::OutputSync(const CStringEx& command, LONG m3, LONG m4, LONG lenient)
{
    m_bPortEventPending = 0;
    m_bSendDone = 0;
    m_sendStatus = -1;
    // The send's own event, cleared before the send so that its report, however soon it comes,
    // wakes the wait below. The check cycle's report event is not touched here: a status that
    // arrives during a send still wakes the cycle's next wait.
    ResetEvent(m_hSendReport.get());
    const LONG mode = (m3 ? kModeAhead : 0) | (m4 ? kModeReply : 0);
    if (const LONG r = m_pPort->Output(command.data(), static_cast<LONG>(command.size()), kOutputId, mode)) return r;
    const DWORD limit = GetDeviceIF() == kNetworkInterface ? kNetworkSendWaitMs : kSendWaitMs;
    const DWORD start = GetTickCount();
    for (DWORD passed = 0; passed < limit; passed = GetTickCount() - start) {
        if (m_bSendDone) {
            const LONG status = m_sendStatus;
            const bool sent = status == kSendDone || status == kSendRemoved || (status == kSendAccepted && lenient);
            return sent ? OPOS_SUCCESS : OPOS_EX_OUTPUT_INCOMPLETE;
        }
        if (m_bPortEventPending && !lenient) return OPOS_EX_OUTPUT_INCOMPLETE;
        m_pControl->WaitForSingleObjectWPM(m_hSendReport.get(), std::min(kPollMs, limit - passed));
        // Cleared before the next look: the receive side sets the word it reports first, the event after.
        ResetEvent(m_hSendReport.get());
    }
    return OPOS_EX_OUTPUT_INCOMPLETE;
}

// ---- the status query and its decoders

LONG CProcCommon::GetStatus(const CStringEx& command, LONG& ext)
{
    const LONG s = OutputSync(command, 1, 0, 0);
    ext = s;
    if (s == OPOS_SUCCESS) {
        if (AwaitReply(kReplyWaitMs)) return OPOS_SUCCESS;
        ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (s == OPOS_EX_OUTPUT_INCOMPLETE || !m_pState) return OPOS_E_ILLEGAL;
    if (number(PIDX_PowerState) == kPowerOff) {
        ext = 0;
        return OPOS_E_NOHARDWARE;
    }
    LONG e = 0;
    LONG r = m_pState->CheckError(&e);
    if (r == OPOS_SUCCESS) {
        const bool offlineExecution = variant() == MicrVariant::ServiceA && m_pState->IsOfflineExecution() != 0;
        r = m_pState->CheckCondition(offlineExecution ? kOfflineExecutionCondition : kSlipCondition, &e);
    }
    if (r == OPOS_SUCCESS || e == OPOS_EX_NO_REPLY) {
        ext = s;
        return OPOS_E_ILLEGAL;
    }
    ext = e;
    return r;
}

// The real-time status of kind n (the ink status of kind n for ink) in m_lastStatus: 0, or the
// query's refusal.
LONG CProcCommon::QueryStatus(DWORD builder, LONG n, LONG& ext)
{
    ext = 0;
    ArmReply(kAwaitRealtime);
    return GetStatus(command(builder, n, 0), ext);
}

LONG CProcCommon::GetOffline(LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdRealtimeStatus, 1, ext)) return r;
    return firstSet(m_lastStatus, {{0x08, OPOS_E_OFFLINE, 0}}, ext);
}

LONG CProcCommon::GetOfflineDetail(LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdRealtimeStatus, 2, ext)) return r;
    return firstSet(m_lastStatus, {{0x04, OPOS_E_EXTENDED, kExCoverOpen}, {0x08, OPOS_E_OFFLINE, 0}}, ext);
}

LONG CProcCommon::GetError(LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdRealtimeStatus, 3, ext)) return r;
    return firstSet(m_lastStatus,
                    {{0x20, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE},
                     {0x04, OPOS_E_FAILURE, OPOS_EX_MECHANICAL},
                     {0x08, OPOS_E_FAILURE, OPOS_EX_CUTTER},
                     {0x40, OPOS_E_FAILURE, OPOS_EX_AUTO_RECOVERABLE}},
                    ext);
}

LONG CProcCommon::GetRollPaperState(LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdRealtimeStatus, 4, ext)) return r;
    return firstSet(m_lastStatus, {{0x60, OPOS_E_EXTENDED, kExReceiptEmpty}}, ext);
}

LONG CProcCommon::GetSlipState(LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdRealtimeStatus, 5, ext)) return r;
    return firstSet(m_lastStatus, {{0x08, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE}}, ext);
}

LONG CProcCommon::GetInkState(LONG kind, LONG& ext)
{
    if (const LONG r = QueryStatus(kCmdInkStatus, kind, ext)) return r;
    return firstSet(m_lastStatus,
                    {{0x08, OPOS_E_EXTENDED, kExCartridgeRemoved},
                     {0x20, OPOS_E_EXTENDED, kExCartridgeEmpty},
                     {0x40, OPOS_E_EXTENDED, kExHeadCleaning}},
                    ext);
}

LONG CProcCommon::GetStatusRealtime(LONG& ext)
{
    for (LONG (CProcCommon::*query)(LONG&) :
         {&CProcCommon::GetError, &CProcCommon::GetOfflineDetail, &CProcCommon::GetRollPaperState,
          &CProcCommon::GetSlipState, &CProcCommon::GetInkStatusRealtime, &CProcCommon::GetOffline})
        if (const LONG r = (this->*query)(ext)) return r;
    ext = 0;
    return OPOS_SUCCESS;
}

LONG CProcCommon::GetInkStatusRealtime(LONG& ext)
{
    ext = 0;
    return OPOS_SUCCESS;
}

LONG CProcCommon::SetSlipPull(LONG& ext)
{
    ext = 0;
    return OPOS_SUCCESS;
}

// ---- the type ID, the MICR state and the lamp

LONG CProcCommon::CheckMICRInfo(LONG& ext)
{
    ext = 0;
    m_pPort->Notify(2);
    ArmReply(kAwaitTypeId);
    if (const LONG r = SendAndAwait(command(kCmdGetTypeID, 0, 0), 0, kReplyWaitMs, OPOS_EX_OUTPUT_INCOMPLETE, ext))
        return r;
    CapValidationDevice = TypeIdValidation;
    return OPOS_SUCCESS;
}

LONG CProcCommon::CheckMicrState(LONG& ext)
{
    ext = 0;
    ArmReply(kAwaitMicrState);
    if (const LONG r = SendAndAwait(command(kCmdGetMicrStatus, 0, 0), 0, kReplyWaitMs, OPOS_EX_NOT_READY, ext)) {
        ext = OPOS_EX_NOT_READY;
        return r;
    }
    return OPOS_SUCCESS;
}

LONG CProcCommon::LEDCtrl(LONG on, LONG& ext)
{
    ext = 0;
    if (m_pRegistry->GetLEDCtrlInfo() != 0) {
        if (OutputSync(command(kCmdLEDCtrl, on ? 1 : 0, 0), 0, 0, 0) != OPOS_SUCCESS) {
            ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
    }
    m_pControl->SleepWPM(kPollMs);
    return OPOS_SUCCESS;
}

}   // namespace micr
