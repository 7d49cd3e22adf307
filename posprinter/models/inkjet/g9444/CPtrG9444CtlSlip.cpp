// The inkjet control's slip insertion and removal over the printer's slip items.
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Ctl.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rcmd.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;
constexpr LONG kForever = -1;
constexpr LONG kAnyCondition = -2, kInsertCondition = -1;

namespace slip {
constexpr LONG Moving = 11, Waiting = 14, Busy = 15, CanInsert = 16, Inserted = 17, Present = 21, Held = 22;
}   // namespace slip

namespace sc {
constexpr LONG Select = 49, PrintSlip = 71, FeedIn = 78;
}   // namespace sc

constexpr PTR_DATA_INFO kSlipRecord{-2, -2, 1, 6, -1, 0, 785, 0};
constexpr PTR_DATA_INFO kSelectRecord{-1, -2, 1, 8, -1, 0, 801, 0};
constexpr PTR_DATA_INFO kStatusRecord{-1, -2, 1, 8, -1, 0, 848, 0};
constexpr LONG kReplyHeader = 6, kReplySelect = 100;

using posshared::fail;

// The unsigned difference stays right when the tick count wraps: start 0xFFFFFFF0 and now 0x10
// give 0x20, 32 ms. -1 is sorted out first, since the cast would turn it into a very long finite
// timeout.
bool expired(DWORD start, LONG timeout)
{
    return timeout != kForever && GetTickCount() - start >= static_cast<DWORD>(timeout);
}

}   // namespace

LONG CPtrG9444Ctl::BeginInsertion(LONG timeout, LONG* ext)
{
    *ext = 0;
    // kSlipNothingToDo is an internal answer of the entry checks and leaves here as success; every
    // other nonzero code is returned as it is.
    if (const LONG rc = SlipEntryChecks(timeout, true, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
    if (const LONG rc = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); rc != 0) return rc;
    if (!SlipItem(slip::Waiting) && !SlipItem(slip::CanInsert)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (const LONG rc = PrepareInsertion(ext); rc != 0) return rc;
    return WaitSlipInsertion(timeout, ext);
}

// Waits twice: for the insertion mode, unless the printer waits already, then for the form. Both
// loops check errors and conditions as they poll, so a failure ends the wait before its time is
// up.
LONG CPtrG9444Ctl::WaitSlipInsertion(LONG timeout, LONG* ext)
{
    DWORD start = GetTickCount();
    if (!SlipItem(slip::Waiting)) {
        if (const LONG rc = StartSlipInsertion(ext); rc != 0) return rc;
        SetProperty(stid::SlipRemovalWait, 0, kSlip);
        // The clock restarts once the command has gone out, so sending costs the caller no time,
        // but the wait for the insertion mode counts: 3000 ms spent there leave 7000 ms of a 10000
        // ms timeout for the form.
        start = GetTickCount();
        for (;;) {
            if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
            if (const LONG rc = m_state->CheckCondition(kInsertCondition, 0, 0, 0, ext); rc != 0) return rc;
            if (SlipItem(slip::Waiting)) break;
            if (GetTickCount() - start >= kInsertionModeWaitMs) return fail(ext, OPOS_E_EXTENDED, OPOS_EX_NO_REPLY);
            PauseUnlessStopped(20);
        }
    }
    for (;;) {
        PauseUnlessStopped(20);
        // Tested before the timeout, so a timeout of 0 still gets one look at item 17 before it
        // ends in 112.
        if (SlipItem(slip::Inserted)) break;
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (const LONG rc = m_state->CheckCondition(kInsertCondition, 0, 0, 0, ext); rc != 0) return rc;
        if (expired(start, timeout)) return fail(ext, OPOS_E_TIMEOUT, 0);
    }
    *ext = 0;
    return 0;
}

LONG CPtrG9444Ctl::StartSlipInsertion(LONG* ext)
{
    *ext = 0;
    CStringEx b = m_rcmd->GetCommand(CPtrG9444Rcmd::kSlipInsertionMode, kSlip);
    b.Append(m_rcmd->GetCommand(CPtrG9444Rcmd::kSlipReceiptSwitch, 0));
    if (m_state->IsRecovering()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckPrinterReady(kSlip, ext); rc != 0) return rc;
    return m_io->OutputCommand(b, kSlipRecord, ext);
}

LONG CPtrG9444Ctl::EndInsertion(LONG* ext)
{
    *ext = 0;
    if (const LONG rc = SlipEntryChecks(0, false, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
    if (const LONG rc = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); rc != 0) return rc;
    if (SlipItem(slip::Waiting)) {
        if (!SlipItem(slip::Held)) return CancelSlipWait(ext);
        if (SlipItem(slip::Moving) && !SlipItem(slip::Busy)) {
            if (!SlipItem(slip::Inserted)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
            if (const LONG rc = FeedInsertedSlip(ext); rc != 0) return rc;
            if (const LONG rc = WaitSlipSettled(ext); rc != 0) return rc;
            // Reached only once the form has settled; the failure returns above leave the property
            // as it was.
            SetProperty(stid::SlipRemovalWait, 0, kSlip);
            return 0;
        }
    }
    return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

LONG CPtrG9444Ctl::FeedInsertedSlip(LONG* ext)
{
    if (const LONG rc = m_io->OutputCommand(m_rcmd->GetCommand(sc::FeedIn, 0), kSlipRecord, ext); rc != 0) return rc;
    if (const LONG rc = SelectSlipFace(1, ext); rc != 0) return rc;
    CStringEx b = m_rcmd->GetCommand(sc::Select, 0);
    b.Append(m_rcmd->GetCommand(sc::PrintSlip, 0));
    // The status exchange in SelectSlipFace can take up to 5000 ms, long enough for the form to
    // let go, so item 22 is read again right before the print start is sent.
    if (!SlipItem(slip::Held)) return CancelSlipWait(ext);
    return m_io->OutputCommand(b, kSlipRecord, ext);
}

LONG CPtrG9444Ctl::SelectSlipFace(LONG, LONG* ext)
{
    *ext = 0;
    // The reply request is set up before its command goes out, so that an early answer is not
    // missed, and PrepareReply(0, 1) closes it on success and failure alike.
    m_io->PrepareReply(kReplySelect, 1);
    LONG rc = m_io->OutputCommand(m_rcmd->GetCommand(sc::Select, 0), kSelectRecord, ext);
    m_io->PrepareReply(0, 1);
    if (rc != 0) return rc;
    CStringEx b = m_rcmd->GetCommand(sc::Select, 0);
    b.Append(m_rcmd->GetCommand(CPtrG9444Rcmd::kSlipStatusRequest, 0));
    m_io->PrepareReply(kReplyHeader, 1);
    if ((rc = m_io->OutputCommand(b, kStatusRecord, ext)) != 0) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    const bool answered = m_io->WaitForReply(5000) == 0;
    CStringEx counted, header, other;
    if (answered) m_io->GetReplies(counted, header, other);
    m_io->PrepareReply(0, 1);
    // Length and second byte identify the answer; the first byte is not tested. Status 0x40 has
    // bit 0 clear and passes, 0x41 gives 106/10010.
    if (!answered || header.size() < 4 || header[1] != ':') return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    if (header[2] & 0x01) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return 0;
}

// Follows item 22 while the form moves: wasHeld turns its level into edges, offSince is the tick
// of the last letting-go, and returns counts how often the form came back into position.
LONG CPtrG9444Ctl::WaitSlipSettled(LONG* ext)
{
    const DWORD start = GetTickCount();
    // Starting as held makes a form that is off on the first pass count as a fresh letting-go, so
    // offSince is set before it is compared.
    bool wasHeld = true, cancelled = false;
    int returns = 0;
    DWORD offSince = 0;
    while (GetTickCount() - start < kSettleWaitMs) {
        PauseUnlessStopped(20);
        if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
        if (const LONG rc = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); rc != 0) return rc;
        if (!SlipItem(slip::Moving)) {
            PauseUnlessStopped(50);
            return 0;
        }
        const bool held = SlipItem(slip::Held);
        if (held) {
            if (!wasHeld) ++returns;
        } else {
            if (wasHeld) offSince = GetTickCount();
            // A form off since tick 1000 is given back at 3001, not yet at 3000. Once it has come
            // back, this limit no longer applies and only the overall 10000 ms bound the wait.
            if (returns == 0 && GetTickCount() - offSince > kLetGoMs) return CancelSlipWait(ext);
            if (returns > 0 && !cancelled &&
                (Property(pid::CapJrnPresent, 2) != 0 || Property(stid::CapPresent, 0) != 0)) {
                const LONG rc = CancelSlipWait(ext);
                // OPOS_E_EXTENDED keeps the loop going, with cancelled set so that this cancel is
                // not repeated; item 21 then tells when the form is gone.
                if (rc != OPOS_E_EXTENDED) return rc;
                cancelled = true;
            }
        }
        wasHeld = held;
        if (cancelled && !SlipItem(slip::Present)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
    }
    return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

LONG CPtrG9444Ctl::BeginRemoval(LONG timeout, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = SlipEntryChecks(timeout, true, ext); rc != 0) return rc == kSlipNothingToDo ? 0 : rc;
    // Tested before the error check and the feed-out, so a call during a removal under way goes
    // straight to the wait and does not feed the form out again.
    if (Property(stid::SlipRemovalWait, kSlip) != 0) return WaitForRemoval(timeout, ext);
    if (const LONG rc = m_state->CheckError(ext); rc != 0) return rc;
    if (const LONG rc = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); rc != 0) return rc;
    if (SlipItem(slip::Waiting)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
    if (!SlipItem(slip::Busy) && SlipItem(slip::Present)) {
        if (const LONG rc = FeedOutSlip(ext); rc != 0) return rc;
        return WaitForRemoval(timeout, ext);
    }
    return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

}   // namespace posprinter
