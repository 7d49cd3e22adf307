// The family's slip: insertion and removal, the print side and its change, and the side rule of
// the slip's transaction. The printer reports the slip through the state's slip items: 11 no slip
// in place, 14 waiting for a slip, 15 feeding, 16 insertable, 17 at the entrance, 21 the top
// sensor, 22 the path flag, 24 the reported side (front).
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kCtl.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kIO.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRotate.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTransaction.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

namespace posprinterlegacy {

namespace statid = printerkit::statid;

namespace stid = printerkit::stid;

using namespace plat::opos;
using printerkit::kIndexSlip;

namespace {

constexpr LONG kItemEmpty = 11, kItemWaiting = 14, kItemFeeding = 15, kItemInsertable = 16, kItemEntrance = 17,
               kItemTopSensor = 21, kItemPathFlag = 22, kItemFrontReported = 24;

// Reply expectations.
constexpr LONG kReplyNone = 0, kReplyBlock = 6, kReplySideChange = CPtrG9kIO::kReplySideChange;
// kPollMs is the pause between two looks at the slip items, so the timed waits below can run over
// their limit by about one pause.
constexpr DWORD kPollMs = 20, kEjectSettleMs = 500, kInPlaceSettleMs = 50;

// Output records.
constexpr printerkit::PTR_DATA_INFO kInsertionRecord{-2, -2, 1, 6, -1, 0, 0x311, 0};
constexpr printerkit::PTR_DATA_INFO kEjectRecord{-2, -2, 1, 8, -1, 0, 0x111, 0};
constexpr printerkit::PTR_DATA_INFO kTurnRecord{-1, -2, 1, 8, -1, 0, 0x321, 0};
constexpr printerkit::PTR_DATA_INFO kSideRequestRecord{-1, -2, 1, 8, -1, 0, 0x350, 0};
constexpr printerkit::PTR_DATA_INFO kSideChangeRecord{kIndexSlip, -2, 1, 6, -1, 0, 0x110, 0};
constexpr printerkit::PTR_DATA_INFO kFlushRecord{kIndexSlip, -2, 1, 6, -1, 0, 0x321, 0};

using posshared::fail;

}   // namespace

void CPtrG9kCtl::SetSlipPrintSide(LONG value)
{
    // A side is kept only while the top sensor reports a form; otherwise 0 is stored, whatever the
    // caller passed. ChangePrintSide's restoring of the old side goes through here too, so it also
    // ends at 0 once the form has gone.
    CPtrCommonCtl::SetSlipPrintSide(SlipItem(kItemTopSensor) == 1 ? value : 0);
}

LONG CPtrG9kCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    // A slip transaction or sideways block holding data of one side takes no data for the other.
    if (station == PTR_S_SLIP) {
        // The transaction is asked first, then the sideways block. Both refusals come before the
        // common PrintNormal, so refused data reaches neither buffer.
        if (const LONG r = RefuseOtherSlipSide(ext); r != OPOS_SUCCESS) return r;
        if (auto* r = dynamic_cast<CPtrG9kRotate*>(Rotate(kIndexSlip));
            r && r->IsSideways() == 1 && r->IsEmpty() == 0 && r->SlipSide() != r->StartSide())
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    }
    return CPtrCommonCtl::PrintNormal(station, data, ext);
}

// Shared by the slip operations that add data. An open but empty transaction takes either side;
// once it holds data, that data must match SlpPrintSide. On success ext is left as it was, for the
// common operation that follows to fill.
LONG CPtrG9kCtl::RefuseOtherSlipSide(LONG* ext)
{
    if (CPtrG9kTransaction* t = SlipTransaction(); t && t->IsInTransaction() == 1 && t->IsEmpty() == 0 &&
        t->IsSameSide(Number(PIDXPtr_SlpPrintSide, kIndexSlip)) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return OPOS_SUCCESS;
}

LONG CPtrG9kCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                              LONG alignment, LONG textPosition, LONG* ext)
{
    if (station == PTR_S_SLIP)
        if (const LONG r = RefuseOtherSlipSide(ext); r != OPOS_SUCCESS) return r;
    return CPtrCommonCtl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition, ext);
}

// Takes a station index (kIndexSlip), unlike PrintNormal and PrintBarCode, which take the station
// constant (PTR_S_SLIP); the two must not be mixed in these tests.
LONG CPtrG9kCtl::EndRotatePrint(LONG stationIndex, LONG* ext)
{
    if (stationIndex == kIndexSlip)
        if (const LONG r = RefuseOtherSlipSide(ext); r != OPOS_SUCCESS) return r;
    return CPtrCommonCtl::EndRotatePrint(stationIndex, ext);
}

LONG CPtrG9kCtl::EndTransactionPrint(LONG stationIndex, LONG* ext)
{
    if (CPtrG9kTransaction* t = stationIndex == kIndexSlip ? SlipTransaction() : nullptr;
        t && t->IsInTransaction() == 1) {
        CStringEx bytes;
        const LONG side = CPtrG9kTransaction::SideOf(Number(PIDXPtr_SlpPrintSide, kIndexSlip));
        // A looser test than RefuseOtherSlipSide: the end is refused only when there are no data
        // to be had for the present side and the transaction also belongs to the other one. The
        // fetched bytes are not used here; only the result of the call counts.
        if (t->GetDataForSide(bytes, side) != OPOS_SUCCESS && t->IsSameSide(side) == 0)
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    }
    return CPtrCommonCtl::EndTransactionPrint(stationIndex, ext);
}

// ---- insertion

LONG CPtrG9kCtl::BeginInsertion(LONG timeout, LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    // When SlipEntry sets done it has settled the whole call, and its result is returned as it is,
    // even a success. The same holds in EndInsertion and BeginRemoval.
    if (const LONG rc = SlipEntry(timeout, true, &done, ext); done) return rc;
    if (SlipItem(kItemWaiting) != 1 && SlipItem(kItemInsertable) != 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (const LONG rc = BeforeSlipInsertion(ext); rc != OPOS_SUCCESS) return rc;
    return WaitSlipInsertion(timeout, ext);
}

// Sends the insertion mode and receipt switch commands as one output, and does not wait for their
// effect: WaitSlipInsertion watches for that.
LONG CPtrG9kCtl::StartSlipInsertion(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    CStringEx bytes = m_rcmd->GetCommand(CPtrG9kRcmd::CmdInsertionMode, kIndexSlip);
    bytes.Append(m_rcmd->GetCommand(CPtrG9kRcmd::CmdReceiptSwitch, kIndexSlip));
    // Tested before anything is sent, so that the insertion does not mix with the recovery
    // worker's own work on the printer.
    if (m_state && m_state->IsRecovering() == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckOutputReady(kIndexSlip, ext); rc != OPOS_SUCCESS) return rc;
    return m_io->OutputCommand(bytes, kInsertionRecord, ext);
}

// The printer is put in its insertion mode (unless it waits already) and has 5000 ms to show it;
// then the slip is waited for at the entrance. Both waits end, as a time-out, on Release.
LONG CPtrG9kCtl::WaitSlipInsertion(LONG timeout, LONG* ext)
{
    *ext = 0;
    // Run on each pass of both waits, so a printer error or a refused condition ends the wait with
    // its own code and not as a time-out.
    const auto checks = [this, ext]() -> LONG {
        if (!m_state) return OPOS_SUCCESS;
        if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
        return m_state->CheckCondition(-1, 0, 0, 0, ext);
    };
    if (SlipItem(kItemWaiting) != 1) {
        if (const LONG rc = StartSlipInsertion(ext); rc != OPOS_SUCCESS) return rc;
        // Cleared only after the mode command was sent; a failed start leaves the earlier removal
        // wait standing.
        SetNumber(stid::SlipRemovalWait, 0, kIndexSlip);
        const std::uint64_t start = plat::clock().nowMs();
        for (;;) {
            if (const LONG rc = checks(); rc != OPOS_SUCCESS) return rc;
            if (SlipItem(kItemWaiting) == 1) break;
            if (WaitOrReleased(kPollMs, true)) return fail(ext, OPOS_E_TIMEOUT, 0);
            // Elapsed time of 4999 ms still goes on, 5000 ms ends the wait with 114. The item is
            // read just before, so a mode shown at the last moment still counts.
            if (plat::clock().nowMs() - start > kInsertionModeMs - 1) return fail(ext, OPOS_E_EXTENDED, OPOS_EX_NO_REPLY);
        }
    }
    // The clock starts afresh: the caller's time-out covers only the wait for the slip, and the
    // mode wait of up to 5000 ms comes on top of it.
    const std::uint64_t start = plat::clock().nowMs();
    for (;;) {
        // The pause comes before the look, so a time-out of 0 still gives one pause of 20 ms and
        // one look at the entrance before it ends.
        if (WaitOrReleased(kPollMs, true)) break;
        // Looked at before the checks: a slip already at the entrance is a success even if an
        // error shows in the same pass.
        if (SlipItem(kItemEntrance) == 1) return OPOS_SUCCESS;
        if (const LONG rc = checks(); rc != OPOS_SUCCESS) return rc;
        // With -1 there is no limit; the wait then ends by a slip, a failed check or Release.
        if (timeout != -1 && plat::clock().nowMs() - start >= static_cast<std::uint64_t>(timeout)) break;
    }
    return fail(ext, OPOS_E_TIMEOUT, 0);
}

// Works only from the waiting state that BeginInsertion leaves behind; from any other state it
// ends in 106/10010.
LONG CPtrG9kCtl::EndInsertion(LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    if (const LONG rc = SlipEntry(-1, true, &done, ext); done) return rc;
    if (SlipItem(kItemWaiting) == 1) {
        // EjectSlip does not return success even when the eject was sent, so this path ends the
        // insertion with 114/204.
        if (SlipItem(kItemPathFlag) != 1) return EjectSlip(ext);
        if (SlipItem(kItemEmpty) == 1 && SlipItem(kItemFeeding) != 1) {
            if (SlipItem(kItemEntrance) != 1) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
            // The order matters: SelectSlipStation clamps and feeds the form, and WaitSlipSelected
            // then watches for it to be in place.
            if (const LONG rc = SelectSlipStation(ext); rc != OPOS_SUCCESS) return rc;
            if (const LONG rc = WaitSlipSelected(ext); rc != OPOS_SUCCESS) return rc;
            SetNumber(stid::SlipRemovalWait, 0, kIndexSlip);
            return fail(ext, OPOS_SUCCESS, 0);
        }
    }
    return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

// The slip clamped, turned to its front, and carried to its print position (a slip that left its
// path is ejected instead). The printer reports the clamped form at its top sensor a moment after
// the clamp has gone out, and the turn's checks read that sensor: the turn waits for the report
// (as long as the printer has to show its insertion mode), and goes on without it after that.
LONG CPtrG9kCtl::SelectSlipStation(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    if (const LONG rc =
            m_io->OutputCommand(m_rcmd->GetCommand(CPtrG9kRcmd::CmdSlipFeed, kIndexSlip), kInsertionRecord, ext);
        rc != OPOS_SUCCESS)
        return rc;
    const std::uint64_t clamped = plat::clock().nowMs();
    // Release only breaks off this wait; the steps below still run, as they do when the 5000 ms
    // pass without a report.
    while (SlipItem(kItemTopSensor) != 1 && plat::clock().nowMs() - clamped < kInsertionModeMs)
        if (WaitOrReleased(kPollMs, true)) break;
    if (const LONG rc = CheckSlipForSideChange(1, ext); rc != OPOS_SUCCESS) return rc;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexSlip);
    bytes.Append(m_rcmd->GetCommand(cmd::GsParenG, 0));
    // Read after the turn, since the form can leave its path during it. The bytes already put
    // together are then dropped, and the 114 from EjectSlip stops EndInsertion.
    if (SlipItem(kItemPathFlag) == 0) return EjectSlip(ext);
    return m_io->OutputCommand(bytes, kInsertionRecord, ext);
}

// Up to 10000 ms for the slip to be in place. The path flag going and coming back counts as the
// slip's return; a slip that went with a receipt or journal beside it is ejected, as is one whose
// flag stayed away 2000 ms.
LONG CPtrG9kCtl::WaitSlipSelected(LONG* ext)
{
    *ext = 0;
    const std::uint64_t start = plat::clock().nowMs();
    const bool otherStation = Number(printerkit::pid::CapJrnPresent, printerkit::kIndexJournal) != 0 ||
        Number(printerkit::stid::CapPresent, printerkit::kIndexReceipt) != 0;
    // clearMark remembers that the flag is away, returns counts how often it came back. Flag
    // readings 1, 0, 1, 0 give one return at the third; the fourth then ejects the form if there
    // is a receipt or journal.
    bool clearMark = false, ejected = false, clearSeen = false;
    LONG returns = 0;
    std::uint64_t firstClear = 0;
    while (plat::clock().nowMs() - start < kInsertionDoneMs) {
        if (WaitOrReleased(kPollMs, true)) break;
        if (m_state) {
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
            if (const LONG rc = m_state->CheckCondition(-2, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
        }
        // Tested ahead of the flag logic, so a form in place wins whatever the flag did before;
        // the short pause lets it settle.
        if (SlipItem(kItemEmpty) == 0) {
            WaitOrReleased(kInPlaceSettleMs, true);
            return OPOS_SUCCESS;
        }
        if (!ejected) {
            if (SlipItem(kItemPathFlag) == 1) {
                if (clearMark) ++returns;
                clearMark = false;
            } else {
                // The time is taken at the first absence only. The 2000 ms rule below applies
                // until the flag first returns; after that the count of returns decides.
                if (!clearSeen) firstClear = plat::clock().nowMs();
                clearSeen = true;
                if (returns > 0 && otherStation) {
                    const LONG rc = EjectSlip(ext);
                    // 114 is what EjectSlip gives for an eject that was sent; any other code means
                    // it was not, and is returned at once.
                    if (rc != OPOS_E_EXTENDED) return rc;
                    ejected = true;
                    // While the form still shows at the top sensor the loop goes on without
                    // looking at the flag again, so no second eject is sent. When the sensor
                    // clears, the result is 114/204.
                    if (SlipItem(kItemTopSensor) == 1) continue;
                    return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
                }
                if (returns == 0 && plat::clock().nowMs() - firstClear > kFlagClearMs) return EjectSlip(ext);
                clearMark = true;
            }
        }
        if (ejected && SlipItem(kItemTopSensor) != 1) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
    }
    // Reached by the 10000 ms running out and by Release alike.
    return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

// The slip goes out: 114 with 204 once the eject was sent.
LONG CPtrG9kCtl::EjectSlip(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    if (const LONG rc =
            m_io->OutputCommand(m_rcmd->GetCommand(CPtrG9kRcmd::CmdEject, kIndexSlip, 0), kEjectRecord, ext);
        rc != OPOS_SUCCESS)
        return rc;
    // The settings the output part remembers are dropped after an eject, as after a side change,
    // so that later output does not build on them.
    m_io->GetSetting()->InvalidateAll();
    WaitOrReleased(kEjectSettleMs);
    return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
}

// ---- removal

LONG CPtrG9kCtl::BeginRemoval(LONG timeout, LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    if (const LONG rc = SlipEntry(timeout, false, &done, ext); done) return rc;
    // A removal already pending is not released again, only waited for, so a caller whose wait
    // timed out can call again.
    if (IsRemovalPending() == 0) {
        if (m_state) {
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
            if (const LONG rc = m_state->CheckCondition(-2, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
        }
        if (SlipItem(kItemWaiting) == 1) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
        // A form still feeding, or none at the top sensor, cannot be released yet: 106/10010.
        if (SlipItem(kItemFeeding) == 1 || SlipItem(kItemTopSensor) != 1)
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        if (const LONG rc = ReleaseSlip(ext); rc != OPOS_SUCCESS) return rc;
    }
    return WaitSlipRemoval(timeout, ext);
}

// ---- the print side

LONG CPtrG9kCtl::ChangePrintSide(LONG side, LONG* ext)
{
    *ext = 0;
    if (side < 1 || side > 3) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (!m_ptrProperty || !m_io || !m_rcmd) return notAvailable(ext);
    if (Number(printerkit::pid::CapSlpPresent, kIndexSlip) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (Number(PIDXPtr_CapSlpBothSidesPrint, kIndexSlip) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    printerkit::CPtrBasePageMode* page = PageMode(kIndexSlip);
    if (SlipItem(kItemEmpty) != 0 || (page && page->IsPageMode() != 0))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG current = Number(PIDXPtr_SlpPrintSide, kIndexSlip);
    // 3 asks for the other side: from 1 it becomes 2, from 2 it becomes 1. With a stored side of 0
    // there is no other side to work out, and the call is refused with 106/0.
    if (side == 3) {
        if (current != 1 && current != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
        side = current == 1 ? 2 : 1;
    }
    // Comes before the busy test, so asking for the side already set succeeds even while output is
    // running.
    if (side == current) return OPOS_SUCCESS;
    if (Number(PIDX_State, -2) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    // Must come before the check: CheckSlipForSideChange already turns the form, and data
    // collected for the old side would then print on the wrong face.
    if (const LONG rc = FlushSlipBuffers(ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = CheckSlipForSideChange(side, ext); rc != OPOS_SUCCESS) return rc;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexSlip);
    if (side == 2) bytes.Append(m_rcmd->GetCommand(CPtrG9kRcmd::CmdSideSelect, kIndexSlip, 2));
    bytes.Append(m_rcmd->GetCommand(cmd::GsParenG, 0));
    SetNumber(stid::SlipSideToFeed, 0, kIndexSlip);
    // The expected reply is set before sending, so that an early answer is not missed, and is set
    // back to none on both ways out.
    m_io->PrepareReply(kReplySideChange, 1);
    LONG rc = m_io->OutputCommand(bytes, kSideChangeRecord, ext);
    if (rc != OPOS_SUCCESS) {
        m_io->PrepareReply(kReplyNone, 1);
        CountStatistic(statid::FailedPrintSideChangeCount, 1);
        return rc;
    }
    // The new side is stored before the wait for the form to come back, and the old one is put
    // back if that wait fails. Refusals before the send count in neither statistic.
    SetSlipPrintSide(side);
    rc = WaitSlipReinserted(ext);
    m_io->PrepareReply(kReplyNone, 1);
    if (rc != OPOS_SUCCESS) {
        SetSlipPrintSide(current);
        CountStatistic(statid::FailedPrintSideChangeCount, 1);
        return rc;
    }
    m_io->GetSetting()->InvalidateAll();
    CountStatistic(statid::PrintSideChangeCount, 1);
    return OPOS_SUCCESS;
}

// The slip turned to the side, then the printer's status asked: its second reply must hold ":"
// and a clear bit 0 in its third byte. A failed check turns the slip back where it was.
LONG CPtrG9kCtl::CheckSlipForSideChange(LONG side, LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    if (side != 1 && side != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
    // Taken from the printer's report, not from SlpPrintSide; any value other than 1 counts as the
    // back.
    const LONG before = SlipItem(kItemFrontReported) == 1 ? 1 : 2;
    CStringEx turn = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexSlip);
    turn.Append(m_rcmd->GetCommand(CPtrG9kRcmd::CmdSideSelect, kIndexSlip, side));
    m_io->PrepareReply(kReplySideChange, 1);
    LONG rc = m_io->OutputCommand(turn, kTurnRecord, ext);
    m_io->PrepareReply(kReplyNone, 1);
    if (rc != OPOS_SUCCESS) return rc;
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexSlip);
    request.Append(m_rcmd->GetCommand(CPtrG9kRcmd::CmdSlipStatus, kIndexSlip));
    m_io->PrepareReply(kReplyBlock, 1);
    if (rc = m_io->OutputCommand(request, kSideRequestRecord, ext); rc != OPOS_SUCCESS) {
        m_io->PrepareReply(kReplyNone, 1);
        return rc;
    }
    LONG failure = OPOS_EX_NO_REPLY;
    if (m_io->WaitForReply(kReplyWaitMs) == 0) {
        CStringEx counted, reply, other;
        m_io->GetReplies(counted, reply, other);
        // A short or different reply keeps the no-reply code. With ":" in place, a third byte of
        // 0x30 passes, and 0x31 has bit 0 set and gives 10010.
        if (reply.size() >= 4 && reply[1] == ':') failure = (reply[2] & 0x01) ? OPOS_EX_WRONG_MODE : 0;
    }
    m_io->PrepareReply(kReplyNone, 1);
    if (failure == 0) return OPOS_SUCCESS;
    *ext = failure;
    if (before != side) {
        m_io->PrepareReply(kReplySideChange, 1);
        // The turn back has its own extended code, so the reason of the failed check stays in ext.
        LONG sendExt = 0;
        const LONG back = m_io->OutputCommand(m_rcmd->GetCommand(CPtrG9kRcmd::CmdSideSelect, kIndexSlip, before),
                                              kTurnRecord, &sendExt);
        m_io->PrepareReply(kReplyNone, 1);
        if (back != OPOS_SUCCESS) return back;
    }
    return OPOS_E_ILLEGAL;
}

// What is pending for the slip's side prints before the side changes; the slip's rotation and
// transaction end with it.
LONG CPtrG9kCtl::FlushSlipBuffers(LONG* ext)
{
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    // Still the old side, as ChangePrintSide calls this before it stores the new one.
    const LONG side = Number(PIDXPtr_SlpPrintSide, kIndexSlip);
    CPtrG9kTransaction* transaction = SlipTransaction();
    const bool inTransaction = transaction && transaction->IsInTransaction() != 0;
    printerkit::CPtrBaseRotate* rotate = Rotate(kIndexSlip);
    CStringEx buffer;
    if (rotate) {
        CStringEx rotated;
        const LONG r = rotate->Flush(rotated);
        if (r != OPOS_SUCCESS && rotate->IsSideways() != 0 && transaction && transaction->IsSameSide(side) == 0)
            return OPOS_SUCCESS;
        if (r == OPOS_SUCCESS && !rotated.empty()) {
            // Within a transaction the rotated block is added to the transaction's data and
            // collected with it below, so it is sent once and in its place; otherwise it goes out
            // by itself.
            if (inTransaction)
                transaction->AddDataForSide(rotated, kFlushRecord, side);
            else
                buffer = rotated;
        }
    }
    if (inTransaction) {
        CStringEx collected;
        // The transaction holds nothing for this side, so there is nothing to print here and the
        // side change may go on.
        if (transaction->GetDataForSide(collected, side) != OPOS_SUCCESS && transaction->IsSameSide(side) == 0)
            return OPOS_SUCCESS;
        buffer.Append(collected);
    }
    return SendSlipFlush(buffer, kFlushRecord, rotate, transaction, ext);
}

// DirectIO 121: data 0 the front, 1 the back.
LONG CPtrG9kCtl::RefuseSlipCommand(LONG value, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(posshared::kMustBeClaimed | posshared::kMustBeEnabled); rc != OPOS_SUCCESS) return rc;
    if (value != 0 && value != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // Index 0 becomes side 1 and index 1 side 2; the "other side" value 3 cannot be asked for
    // through this command.
    const LONG rc = ChangePrintSide(value + 1, ext);
    if (*ext == badArgument(1)) *ext = badArgument(2);
    return rc;
}

}   // namespace posprinterlegacy
