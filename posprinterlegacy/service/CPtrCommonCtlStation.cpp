// The common control's station and print-mode operations: the station's route, rotated printing
// and page mode with the outputs that end them, ClearOutput, the slip's insertion and removal
// with their waits on the printer state's slip items, the wait for a restarted printer and the
// claim-time printer settings.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <string>

namespace posprinterlegacy {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

using namespace plat::opos;

namespace {

constexpr LONG kWide = -2;   // the printer-wide value
constexpr LONG kRotateBarcodes = 0x1000, kRotateBitmaps = 0x2000;
// The StatusRequests bit of a printer that answers the automatic status.
constexpr LONG kAnswersStatus = 0x1;
// The slip items of the printer state.
enum : LONG {
    kSlipEmpty = 11,
    kTopOnly = 14,
    kTopClear = 16,
    kFlagB = 17,
    kTopSensorClear = 19,
    kAtTop = 21,
    kFlagC = 23,
    kSlipOut = 38,
};
// The power items WaitForRestart looks at (index 0).
constexpr LONG kItemOff = 4, kItemOnline = 5, kItemPowerOn = 6, kItemOffline = 7, kItemOffOffline = 8;
// A collected output's record: the job flags and port mode bits.
constexpr LONG kJobCollected = printerkit::PtrControl::StaleAfter | printerkit::PtrControl::AtLineStart |
    printerkit::PtrControl::EndsLine;
constexpr LONG kPortPrint = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;

// The rotation token a list must hold for a rotation (none for the others).
const char16_t* tokenOf(LONG rotation)
{
    switch (rotation) {
    case 257: return u"R90";
    case 258: return u"L90";
    case 259: return u"180";
    }
    return nullptr;
}

std::uint64_t deadlineOf(LONG timeout)
{
    return timeout < 0 ? plat::kNever : plat::clock().nowMs() + static_cast<std::uint64_t>(timeout);
}
bool passed(std::uint64_t deadline) { return deadline != plat::kNever && plat::clock().nowMs() >= deadline; }

printerkit::PTR_DATA_INFO collectedRecord(LONG stationIndex, LONG count)
{
    printerkit::PTR_DATA_INFO record = printerkit::OutputRecord(stationIndex, kJobCollected, kPortPrint);
    record.DummySize = count;
    return record;
}

}   // namespace

printerkit::CPtrBaseRotate* CPtrCommonCtl::Rotate(LONG stationIndex)
{
    if (stationIndex != printerkit::kIndexReceipt && stationIndex != printerkit::kIndexSlip) return nullptr;
    if (!m_rotate[stationIndex]) m_rotate[stationIndex].reset(CreateRotate(stationIndex));
    return m_rotate[stationIndex].get();
}
printerkit::CPtrBasePageMode* CPtrCommonCtl::PageMode(LONG stationIndex)
{
    if (stationIndex != printerkit::kIndexReceipt && stationIndex != printerkit::kIndexSlip) return nullptr;
    if (!m_pageMode[stationIndex]) m_pageMode[stationIndex].reset(CreatePageMode(stationIndex));
    return m_pageMode[stationIndex].get();
}

LONG CPtrCommonCtl::GetStationRoute(LONG stationIndex)
{
    if (printerkit::CPtrBasePageMode* page = PageMode(stationIndex); page && page->IsPageMode() == 1) return 2;
    if (printerkit::CPtrBaseRotate* rotate = Rotate(stationIndex);
        rotate && rotate->IsSideways() == 1 && rotate->IsBitmapRotation() == 1)
        return 3;
    if (CPtrTransaction* transaction = Transaction(stationIndex); transaction && transaction->IsInTransaction() == 1)
        return 4;
    if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(PIDXPtr_AsyncMode, kWide, 1) == 1) return 1;
    return 0;
}

LONG CPtrCommonCtl::EndRotatePrint(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    printerkit::CPtrBaseRotate* rotate = Rotate(stationIndex);
    if (!rotate || rotate->IsEmpty() == 1) return OPOS_SUCCESS;
    CStringEx bytes;
    if (const LONG rc = rotate->Flush(bytes); rc != OPOS_SUCCESS) return rc;
    printerkit::PTR_STATS_INFO counts;
    rotate->GetStatistics(counts);
    return RouteCollected(bytes, collectedRecord(stationIndex, rotate->GetJobDummySize()), counts, ext);
}

LONG CPtrCommonCtl::PrintPageModeData(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    printerkit::CPtrBasePageMode* page = PageMode(stationIndex);
    if (!page || page->IsPageMode() != 1) return OPOS_SUCCESS;
    CStringEx bytes;
    if (page->PrintPage(bytes) != OPOS_SUCCESS || bytes.empty()) return OPOS_SUCCESS;
    printerkit::PTR_STATS_INFO counts;
    page->GetStatistics(counts);
    return RouteCollected(bytes, collectedRecord(stationIndex, page->GetJobDummySize()), counts, ext);
}

// The receipt or slip; the rotation with the flags that make barcodes (0x1000) and bitmaps
// (0x2000) turn too. The same rotation again keeps what was collected.
LONG CPtrCommonCtl::RotatePrint(LONG station, LONG rotation, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    LONG index = 0;
    if (CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    const std::u16string barcodes =
        m_ptrProperty->GetPropertyString(PIDXPtr_RecBarCodeRotationList, index, 1);
    const std::u16string bitmaps = m_ptrProperty->GetPropertyString(PIDXPtr_RecBitmapRotationList, index, 1);
    const LONG plain = rotation & ~(kRotateBarcodes | kRotateBitmaps);
    if (plain == 1) {
        if (rotation != 1) {
            *ext = badArgument(2);
            return OPOS_E_ILLEGAL;
        }
    } else if (const char16_t* token = tokenOf(plain)) {
        const LONG cap = plain == 257 ? PIDXPtr_CapRecRight90
            : plain == 258            ? PIDXPtr_CapRecLeft90
                                      : PIDXPtr_CapRecRotate180;
        if (m_ptrProperty->GetPropertyNumber(cap, index, 1) == 0 ||
            ((rotation & kRotateBarcodes) && barcodes.find(token) == std::u16string::npos) ||
            ((rotation & kRotateBitmaps) && bitmaps.find(token) == std::u16string::npos)) {
            *ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
    } else {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (printerkit::CPtrBasePageMode* page = PageMode(index); page && page->IsPageMode() == 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    printerkit::CPtrBaseRotate* rotate = Rotate(index);
    if (!rotate) return plain == 1 ? OPOS_SUCCESS : notAvailable(ext);
    if (plain != rotate->GetRotation())
        if (const LONG rc = EndRotatePrint(index, ext); rc != OPOS_SUCCESS) return rc;
    rotate->SetRotation(rotation);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ClearPrintArea(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    const LONG station =
        m_ptrProperty ? m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModeStation, kWide, 1) : 0;
    if (station != PTR_S_RECEIPT && station != PTR_S_SLIP) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    printerkit::CPtrBasePageMode* page = PageMode(printerkit::CPtrMisc::StationToIndex(station));
    if (!page) return notAvailable(ext);
    page->ClearPrintArea();
    return OPOS_SUCCESS;
}

// 1 begins a page; 2 prints it and stays, 3 prints it and leaves, 4 drops it.
LONG CPtrCommonCtl::PageModePrint(LONG control, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    const LONG station =
        m_ptrProperty ? m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModeStation, kWide, 1) : 0;
    if (station != PTR_S_RECEIPT && station != PTR_S_SLIP) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    const LONG index = printerkit::CPtrMisc::StationToIndex(station);
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecPageMode, index, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (printerkit::CPtrBaseRotate* rotate = Rotate(index); rotate && rotate->GetRotation() != 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    printerkit::CPtrBasePageMode* page = PageMode(index);
    if (control == 1) {
        if (!page) return notAvailable(ext);
        page->PageModePrint(1);
        return OPOS_SUCCESS;
    }
    if (control < 2 || control > 4) {
        *ext = badArgument(1);
        return OPOS_E_EXTENDED;
    }
    if (!page || page->IsPageMode() != 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (control != 4)
        if (const LONG rc = PrintPageModeData(index, ext); rc != OPOS_SUCCESS) return rc;
    page->PageModePrint(control);
    return OPOS_SUCCESS;
}

// Everything collected or queued goes: the transactions, rotated and page-mode collections, the
// queued error events, the worker's jobs and the port's queued output.
LONG CPtrCommonCtl::ClearOutput(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    if (IsJournalStateSet() == 1) return OPOS_E_BUSY;
    for (LONG i = 0; i < 3; ++i) SetTransactionControl(i, CPtrTransaction::kNormal);
    for (LONG i = 0; i < 2; ++i) {
        if (printerkit::CPtrBaseRotate* rotate = Rotate(i)) rotate->SetRotation(1);
        if (printerkit::CPtrBasePageMode* page = PageMode(i)) page->PageModePrint(3);
    }
    if (m_events) m_events->RemoveAll(4);
    if (m_async) m_async->ClearJobs();
    if (m_io) m_io->RemoveOutput(1, -1);
    // A mechanical or cutter error the printer still reports is cleared too; the outcome is not
    // the call's.
    LONG recoverExt = 0;
    RecoverPrinter(&recoverExt);
    return OPOS_SUCCESS;
}

// --- the slip ---

LONG CPtrCommonCtl::SlipItem(LONG item) { return IsStateItem(item, printerkit::kIndexSlip); }
LONG CPtrCommonCtl::IsRemovalPending()
{
    return m_ptrProperty && m_ptrProperty->GetPropertyNumber(stid::SlipRemovalWait, printerkit::kIndexSlip, 1) == 1 ? 1
                                                                                                             : 0;
}
void CPtrCommonCtl::SetRemovalPending(LONG value)
{
    if (m_ptrProperty) m_ptrProperty->SetPropertyNumber(stid::SlipRemovalWait, value, printerkit::kIndexSlip, 1);
}
bool CPtrCommonCtl::WaitOrReleased(DWORD ms, bool whileClaimed)
{
    if (WaitForSingleObject(m_releasing.get(), ms) == WAIT_OBJECT_0) return true;
    return whileClaimed && m_property && m_property->GetPropertyNumber(PIDX_Claimed) == 0;
}

LONG CPtrCommonCtl::SlipEntry(LONG timeout, bool checkState, bool* done, LONG* ext)
{
    *ext = 0;
    *done = true;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(printerkit::pid::CapSlpPresent, printerkit::kIndexSlip, 1) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (timeout < -1) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (IsJournalStateSet() == 1) return OPOS_E_BUSY;
    // A printer without automatic status has no slip sensors to follow.
    if ((m_ptrProperty->GetPropertyNumber(pid::StatusRequests, -1, 1) & kAnswersStatus) == 0) return OPOS_SUCCESS;
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return OPOS_E_BUSY;
    if (checkState && m_state) {
        if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
        if (const LONG rc = m_state->CheckCondition(-2, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
        if (m_state->IsRecovering() == 1 || m_state->IsInitialized() != 1) {
            *ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
    }
    *done = false;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::BeginInsertion(LONG timeout, LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    if (const LONG rc = SlipEntry(timeout, true, &done, ext); done) return rc;
    if (SlipItem(kTopClear) != 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = BeforeSlipInsertion(ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = StartSlipLed(ext); rc != OPOS_SUCCESS) return rc;
    return WaitSlipInsertion(timeout, ext);
}

LONG CPtrCommonCtl::EndInsertion(LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    if (const LONG rc = SlipEntry(-1, true, &done, ext); done) return rc;
    if (SlipItem(kAtTop) == 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (SlipItem(kTopOnly) == 1) return EjectSlip(ext);
    if (SlipItem(kSlipEmpty) == 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (SlipItem(kFlagB) == 1) {
        if (const LONG rc = SelectSlipStation(ext); rc != OPOS_SUCCESS) return rc;
        if (const LONG rc = WaitSlipSelected(ext); rc != OPOS_SUCCESS) return rc;
        SetRemovalPending(0);
        return OPOS_SUCCESS;
    }
    if (SlipItem(kAtTop) != 1)
        if (const LONG rc = StopSlipLed(ext); rc != OPOS_SUCCESS) return rc;
    *ext = OPOS_EPTR_SLP_EMPTY;
    return OPOS_E_EXTENDED;
}

// A removal wait that timed out leaves the mark: the next call waits again without a second release.
LONG CPtrCommonCtl::BeginRemoval(LONG timeout, LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    if (const LONG rc = SlipEntry(timeout, false, &done, ext); done) return rc;
    if (IsRemovalPending() == 0) {
        if (m_state) {
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
            if (const LONG rc = m_state->CheckCondition(-2, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
            if (m_state->IsRecovering() == 1 || m_state->IsInitialized() != 1) {
                *ext = OPOS_EX_NOT_READY;
                return OPOS_E_ILLEGAL;
            }
        }
        if (SlipItem(kTopOnly) == 1) {
            *ext = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
        if (SlipItem(kAtTop) != 1) {
            *ext = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        if (const LONG rc = ReleaseSlip(ext); rc != OPOS_SUCCESS) return rc;
    }
    return WaitSlipRemoval(timeout, ext);
}

LONG CPtrCommonCtl::EndRemoval(LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    bool done = false;
    if (const LONG rc = SlipEntry(-1, false, &done, ext); done) return rc;
    if (m_state) {
        if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
        // Of the slip's condition only "no status yet" counts here.
        LONG condition = 0;
        if (m_state->CheckCondition(PTR_S_SLIP, 0, 0, 0, &condition) == OPOS_E_ILLEGAL &&
            condition == OPOS_EX_NO_REPLY) {
            *ext = condition;
            return OPOS_E_ILLEGAL;
        }
    }
    *ext = 0;
    if (SlipItem(kSlipOut) != 0 && SlipItem(kFlagC) != 1) {
        if (SlipItem(kTopSensorClear) == 1) {
            SetRemovalPending(0);
            return OPOS_SUCCESS;
        }
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    *ext = OPOS_EPTR_SLP_FORM;
    return OPOS_E_EXTENDED;
}

LONG CPtrCommonCtl::BeforeSlipInsertion(LONG* ext)
{
    *ext = 0;
    return OPOS_SUCCESS;
}
// Every slip wait below ends, as a time-out, when Release signals the releasing event or the
// claim is gone.
LONG CPtrCommonCtl::WaitSlipInsertion(LONG timeout, LONG* ext)
{
    *ext = 0;
    const std::uint64_t deadline = deadlineOf(timeout);
    do {
        if (WaitOrReleased(20, true)) break;
        if (SlipItem(kFlagB) != 0) return OPOS_SUCCESS;
        if (m_state) {
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
            if (const LONG rc = m_state->CheckCondition(-1, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
        }
    } while (!passed(deadline));
    *ext = 0;
    return OPOS_E_TIMEOUT;
}

LONG CPtrCommonCtl::WaitSlipSelected(LONG* ext)
{
    *ext = 0;
    const std::uint64_t deadline = deadlineOf(10000);
    bool ejected = false;
    do {
        if (WaitOrReleased(20, true)) break;
        if (m_state) {
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
            if (const LONG rc = m_state->CheckCondition(-2, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
        }
        if (SlipItem(kSlipEmpty) == 0) {
            WaitOrReleased(50, true);
            return OPOS_SUCCESS;
        }
        if (SlipItem(kTopOnly) != 0 && m_ptrProperty &&
            (m_ptrProperty->GetPropertyNumber(printerkit::pid::CapJrnPresent, printerkit::kIndexJournal, 1) != 0 ||
             m_ptrProperty->GetPropertyNumber(printerkit::stid::CapPresent, printerkit::kIndexReceipt, 1) != 0)) {
            const LONG rc = EjectSlip(ext);
            if (rc != OPOS_E_EXTENDED) return rc;
            ejected = true;
        }
        if (ejected && SlipItem(kAtTop) == 0) {
            *ext = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
    } while (!passed(deadline));
    *ext = OPOS_EX_WRONG_MODE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::WaitSlipRemoval(LONG timeout, LONG* ext)
{
    *ext = 0;
    SetRemovalPending(1);
    const std::uint64_t deadline = deadlineOf(timeout);
    do {
        if (WaitOrReleased(100, true)) break;
        if (SlipItem(kTopSensorClear) != 0) {
            SetRemovalPending(0);
            return OPOS_SUCCESS;
        }
        if (m_state)
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
    } while (!passed(deadline));
    *ext = 0;
    return OPOS_E_TIMEOUT;
}

LONG CPtrCommonCtl::WaitSlipReinserted(LONG* ext)
{
    *ext = 0;
    std::uint64_t deadline = deadlineOf(2000);
    do {
        if (WaitOrReleased(100, true)) break;
        if (m_state)
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
        if (SlipItem(kSlipEmpty) != 0) break;
    } while (!passed(deadline));
    deadline = deadlineOf(10000);
    do {
        if (WaitOrReleased(100, true)) break;
        if (m_state)
            if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
        if (SlipItem(kSlipEmpty) == 0) {
            WaitOrReleased(100, true);
            break;
        }
    } while (!passed(deadline));
    if (SlipItem(kSlipEmpty) == 0) return OPOS_SUCCESS;
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

// First the printer going (at most half the time, 5 s at most), then it coming back by the item
// the device's group chooses, until the time is up.
LONG CPtrCommonCtl::WaitForRestart(LONG timeout, LONG* out)
{
    LONG item = kItemOnline;
    DWORD settleMs = 0;
    const size_t slash = m_deviceKey.rfind(u'\\');
    const std::u16string logical = slash == std::u16string::npos ? m_deviceKey : m_deviceKey.substr(slash + 1);
    posshared::COposRegistry device;
    std::string group;
    if (device.OpenKey("\\ServiceOPOS\\POSPrinter", std::string(logical.begin(), logical.end()).c_str(), 0) ==
            posshared::kRegOk &&
        device.QueryString("GroupID", group) == posshared::kRegOk && group != "Ptrs_E") {
        const bool powerReporting =
            m_ptrProperty && m_ptrProperty->GetPropertyNumber(printerkit::pid::CapPowerReporting, kWide, 1) != 0;
        if (group == "Ptrs_P" && !powerReporting)
            settleMs = 3000;
        else if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(pid::MemorySwitch, -1, 1) != 0)
            item = kItemPowerOn;
    }
    const std::uint64_t start = plat::clock().nowMs();
    const std::uint64_t total = timeout < 0 ? 0 : static_cast<std::uint64_t>(timeout);
    const std::uint64_t firstPhase = std::min<std::uint64_t>(total / 2, 5000);
    while (plat::clock().nowMs() - start < firstPhase) {
        if (IsStateItem(kItemOff, 0) == 1 || IsStateItem(kItemOffline, 0) == 1 || IsStateItem(kItemOffOffline, 0) == 1)
            break;
        if (WaitOrReleased(500)) break;
    }
    while (plat::clock().nowMs() - start < total) {
        if (IsStateItem(item, 0) == 1) {
            if (settleMs) WaitOrReleased(settleMs);
            *out = 1;
            return OPOS_SUCCESS;
        }
        if (WaitOrReleased(500)) break;
    }
    *out = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

// The memory switch, then the paper width; *ext 1 when the printer restarted or its paper width
// changed (the caller initialises it once more).
LONG CPtrCommonCtl::ApplyPrinterSettings(LONG* ext)
{
    *ext = 0;
    LONG flag = 0, restarted = 0, value = -1, changed = 0;
    if (const LONG rc = QueryMemorySwitch(&flag, ext); rc != OPOS_SUCCESS) return rc;
    if (flag == 0) {
        if (const LONG rc = SetMemorySwitch(&restarted); rc != OPOS_SUCCESS) {
            *ext = restarted;
            return rc;
        }
    }
    if (const LONG rc = QueryPaperWidth(&value, ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = ApplyPaperWidth(value, &changed); rc != OPOS_SUCCESS) return rc;
    *ext = changed != 0 || restarted == 1 ? 1 : 0;
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
