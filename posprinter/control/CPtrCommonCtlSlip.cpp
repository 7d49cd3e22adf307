// The control's slip insertion and removal: the four OPOS methods over the slip items of the
// printer state, the face selection and the flushing of slip data before a side change. Every
// wait is bounded on the platform clock (a timeout of -1 waits until the form arrives or the
// printer reports an error, as OPOS asks) and pumps the application's messages.
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrCommandIds.h"

#include <cctype>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;
constexpr LONG kForever = -1;

// Slip state items of the printer state part.
namespace slip {
constexpr LONG InPath = 11, Waiting = 14, CanInsert = 16, Inserted = 17, Removed = 19, Present = 21,
               FaceSecond = 22, FormInPath = 23, Empty = 38, OfflinePresent = 39;
}   // namespace slip

// The reply kind of the face query.
constexpr LONG kReplyFace = 6;
// The face reply's number: at most this many half-dots from the edge means the first face.
constexpr LONG kFaceLimit = 71;

constexpr LONG kOfflineCondition = 1003, kAnyCondition = -2, kInsertCondition = -1, kRemovalCondition = 4;

using posshared::fail;

// Whether a wait begun at `start` with `timeout` ms (-1: none) is over.
bool expired(DWORD start, LONG timeout)
{
    return timeout != kForever && GetTickCount() - start >= static_cast<DWORD>(timeout);
}

}   // namespace

LONG CPtrCommonCtl::SlipEntryChecks(LONG timeout, bool begin, LONG* ext)
{
    if (Property(pid::CapSlpPresent, kSlip) == 0) return fail(ext, OPOS_E_ILLEGAL, 100002);
    if (begin && timeout < kForever) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (IsSharedJournalBusy()) return fail(ext, OPOS_E_BUSY, 0);
    if (!(Property(pid::StatusRequests) & 0x01)) return kSlipNothingToDo;
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return 0;
}

LONG CPtrCommonCtl::SlipReadyChecks(LONG* ext)
{
    if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
    const LONG condition = m_state->IsOfflineExecution() ? kOfflineCondition : kAnyCondition;
    if (const LONG rc = m_state->CheckCondition(condition, 0, 0, 0, ext); rc != 0) return rc;
    if (m_state->IsRecovering() || !m_state->IsInitialized())
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return 0;
}

bool CPtrCommonCtl::SlipItem(LONG item) const { return m_state && m_state->IsState(item, kSlip) == 1; }

LONG CPtrCommonCtl::BeginInsertion(LONG timeout, LONG* ext)
{
    if (const LONG rc = SlipEntryChecks(timeout, true, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    if (const LONG rc = SlipReadyChecks(ext); rc != 0) return rc;
    if (!SlipItem(slip::CanInsert)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (const LONG rc = PrepareInsertion(ext); rc != 0) return rc;
    if (const LONG rc = TurnSlipLedOn(ext); rc != 0) return rc;
    return WaitForInsertion(timeout, ext);
}

LONG CPtrCommonCtl::WaitForInsertion(LONG timeout, LONG* ext)
{
    const DWORD start = GetTickCount();
    for (;;) {
        PauseUnlessStopped(20);
        if (SlipItem(slip::Inserted)) return 0;
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (const LONG rc = m_state->CheckCondition(kInsertCondition, 0, 0, 0, ext); rc != 0) return rc;
        if (expired(start, timeout)) return fail(ext, OPOS_E_TIMEOUT, 0);
    }
}

LONG CPtrCommonCtl::EndInsertion(LONG* ext)
{
    if (const LONG rc = SlipEntryChecks(0, false, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    if (const LONG rc = SlipReadyChecks(ext); rc != 0) return rc;
    if (SlipItem(slip::Present)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (SlipItem(slip::Waiting)) return CancelSlipWait(ext);
    if (!SlipItem(slip::InPath)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (SlipItem(slip::Inserted)) {
        if (const LONG rc = TakeInSlip(ext); rc != 0) return rc;
        if (const LONG rc = WaitForFormSet(ext); rc != 0) return rc;
        SetProperty(stid::SlipRemovalWait, 0, kSlip);
        return 0;
    }
    if (const LONG rc = TurnSlipLedOff(ext); rc != 0) return rc;
    return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
}

LONG CPtrCommonCtl::CancelSlipWait(LONG* ext)
{
    LONG second = 0;
    const bool both = m_io->GetPortProperty(7, &second) == 0 && second == 1;
    const PTR_DATA_INFO r = OutputRecord(-2, 8, both ? 0x1111 : 0x111);
    if (const LONG rc = m_io->OutputCommand(m_rcmd->GetCommand(cmd::SlipRealtimeRequest, kSlip), r, ext); rc != 0)
        return rc;
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    PauseUnlessStopped(500);
    return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
}

LONG CPtrCommonCtl::TakeInSlip(LONG* ext)
{
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::FeedLinesOnStation, kSlip), OutputRecord(-2, 6, 0x311), ext);
}

LONG CPtrCommonCtl::WaitForFormSet(LONG* ext)
{
    const DWORD start = GetTickCount();
    bool cancelled = false;
    while (GetTickCount() - start < 10000) {
        PauseUnlessStopped(20);
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (const LONG rc = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); rc != 0) return rc;
        if (!SlipItem(slip::InPath)) {
            PauseUnlessStopped(50);
            return 0;
        }
        if (!cancelled && SlipItem(slip::Waiting) &&
            (Property(pid::CapJrnPresent, 2) != 0 || Property(stid::CapPresent, 0) != 0)) {
            const LONG rc = CancelSlipWait(ext);
            if (rc != OPOS_E_EXTENDED) return rc;
            cancelled = true;
        }
        if (cancelled && !SlipItem(slip::Present)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
    }
    return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

LONG CPtrCommonCtl::BeginRemoval(LONG timeout, LONG* ext)
{
    if (const LONG rc = SlipEntryChecks(timeout, true, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    if (Property(stid::SlipRemovalWait, kSlip) == 0) {
        if (const LONG rc = SlipReadyChecks(ext); rc != 0) return rc;
        if (SlipItem(slip::Waiting)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
        if (!SlipItem(slip::Present)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        if (const LONG rc = FeedOutSlip(ext); rc != 0) return rc;
    }
    return WaitForRemoval(timeout, ext);
}

LONG CPtrCommonCtl::WaitForRemoval(LONG timeout, LONG* ext)
{
    SetProperty(stid::SlipRemovalWait, 1, kSlip);
    const DWORD start = GetTickCount();
    for (;;) {
        PauseUnlessStopped(100);
        const bool removed =
            m_state->IsOfflineExecution() ? !SlipItem(slip::OfflinePresent) : SlipItem(slip::Removed);
        if (removed) {
            SetProperty(stid::SlipRemovalWait, 0, kSlip);
            return 0;
        }
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (expired(start, timeout)) return fail(ext, OPOS_E_TIMEOUT, 0);
    }
}

LONG CPtrCommonCtl::EndRemoval(LONG* ext)
{
    if (const LONG rc = SlipEntryChecks(0, false, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
    LONG conditionExt = 0;
    if (m_state->CheckCondition(kRemovalCondition, 0, 0, 0, &conditionExt) == OPOS_E_ILLEGAL &&
        conditionExt == OPOS_EX_NO_REPLY)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    const bool formLeft =
        m_state->IsOfflineExecution() ? SlipItem(slip::OfflinePresent) : !SlipItem(slip::Empty);
    if (formLeft || SlipItem(slip::FormInPath)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_FORM);
    if (!SlipItem(slip::Removed)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    SetProperty(stid::SlipRemovalWait, 0, kSlip);
    return 0;
}

LONG CPtrCommonCtl::SlipFaceQueryStation() { return m_state->IsOfflineExecution() ? kSlip : -1; }

LONG CPtrCommonCtl::SelectSlipFace(LONG face, LONG* ext)
{
    if (face != 1 && face != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kSlip);
    if (face == 1) bytes.Append(m_rcmd->GetCommand(cmd::SlipSide, kSlip, 1));
    bytes.Append(m_rcmd->GetCommand(cmd::GsRP, kSlip));
    const LONG station = SlipFaceQueryStation();
    m_io->PrepareReply(kReplyFace, 1);
    if (const LONG rc = m_io->OutputCommand(bytes, OutputRecord(station, 8, 0x350), ext); rc != 0) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    LONG rc = 0, extended = 0;
    if (m_io->WaitForReply(5000) != 0) {
        m_io->PrepareReply(0, 1);
        rc = OPOS_E_ILLEGAL;
        extended = OPOS_EX_NO_REPLY;
    } else {
        CStringEx counted, header, other;
        m_io->GetReplies(counted, header, other);
        m_io->PrepareReply(0, 1);
        if (header.size() < 4 || header[1] != '+') {
            rc = OPOS_E_ILLEGAL;
            extended = OPOS_EX_NO_REPLY;
        } else {
            LONG n = 0;
            for (size_t i = 2; i + 1 < header.size() && std::isdigit(header[i]); ++i)
                n = n * 10 + (header[i] - '0');
            const bool wrong = face == 1
                ? (n == 0 && !SlipItem(slip::FaceSecond)) || (n >= 1 && n <= kFaceLimit)
                : n <= kFaceLimit;
            if (wrong) {
                rc = OPOS_E_ILLEGAL;
                extended = OPOS_EX_WRONG_MODE;
            }
        }
    }
    if (rc == 0) return 0;
    if (face == 1) {
        const CStringEx back = m_rcmd->GetCommand(cmd::SlipSide, kSlip, 2);
        if (const LONG sent = m_io->OutputCommand(back, OutputRecord(station, 8, 0x321), ext); sent != 0)
            return sent;
    }
    return fail(ext, rc, extended);
}

LONG CPtrCommonCtl::WaitForSlipOut(LONG* ext)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 2000) {
        PauseUnlessStopped(100);
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (SlipItem(slip::InPath)) break;
    }
    start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        PauseUnlessStopped(100);
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (!SlipItem(slip::InPath)) {
            PauseUnlessStopped(100);
            break;
        }
    }
    return SlipItem(slip::InPath) ? fail(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE) : 0;
}

LONG CPtrCommonCtl::FlushSlipData(LONG* ext)
{
    const PTR_DATA_INFO r = OutputRecord(kSlip, 6, 0x321);
    CPtrRotate* rotate = m_rotate[kSlip];
    CPtrTransaction* transaction = m_transaction[kSlip];
    CStringEx block;
    if (rotate && !rotate->IsEmpty() && rotate->Flush(block) != 0) block.clear();
    const CStringEx out = printerkit::PendingStationOutput(block, transaction, r);
    CPtrBaseSetting* setting = m_io->GetSetting();
    if (!out.empty() || (setting && !setting->MakeSettingCommand(kSlip, 1, 0).empty()))
        if (const LONG rc = m_io->OutputCommand(out, r, ext); rc != 0) return rc;
    if (rotate) rotate->SetRotation(1);
    if (transaction) transaction->SetControl(12);
    if (CPtrTransaction* journal = m_journalTransaction[kSlip]) journal->SetControl(12);
    if (setting) setting->InvalidateAll();
    return 0;
}

void CPtrCommonCtl::SetSlipPrintSide(LONG side) { SetProperty(stid::SlpPrintSide, side, kSlip); }

// A hook for model controls that prepare the slip path; the common printer needs nothing.
LONG CPtrCommonCtl::PrepareInsertion(LONG* ext)
{
    if (ext) *ext = 0;
    return OPOS_SUCCESS;
}

}   // namespace posprinter
