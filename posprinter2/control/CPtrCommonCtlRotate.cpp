// The control's collecting methods: transactions (TransactionPrint) and sideways printing
// (RotatePrint), and the delivery of a collected block through the three ways of the text output
// (an open transaction, the asynchronous queue, the port directly).
#include "posprinter2/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CPtrMisc;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;
namespace PtrRotation = printerkit::PtrRotation;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kTransactionOpen = 11, kTransactionClosed = 12;
constexpr LONG kBlockControl = 262, kOptionsNormal = 801;

// Replaces the general bad-argument code with the one naming argument 1, the station. Other
// extended codes pass unchanged, and the result code is never altered.
LONG stationArgument(LONG rc, LONG* ext)
{
    if (rc != 0 && *ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
    return rc;
}

}   // namespace

PTR_DATA_INFO CPtrCommonCtl::CollectedBlockRecord(LONG stationIndex, LONG maximum)
{
    return printerkit::RotatedOutputRecord(stationIndex, printerkit::PtrRotation::Normal, kBlockControl,
                                           kOptionsNormal, maximum);
}

// Several modes can be active together, and the first match wins: page mode, then sideways bitmap
// rotation, then a transaction. A sideways rotation without the bitmap flag inside an open
// transaction therefore reports 4. Other stations only tell asynchronous from synchronous.
LONG CPtrCommonCtl::GetOutputMode(LONG stationIndex)
{
    if (stationIndex == kReceipt) {
        if (m_pageMode && m_pageMode->IsPageMode()) return 2;
        if (m_rotate && m_rotate->IsSideways() && m_rotate->IsBitmapRotation()) return 3;
        if (m_transaction && m_transaction->IsInTransaction()) return 4;
    }
    return Property(PIDXPtr_AsyncMode) ? 1 : 0;
}

LONG CPtrCommonCtl::SendCollected(LONG stationIndex, const CStringEx& out, const PTR_DATA_INFO& info,
                                  const CStringEx& journal, const PTR_DATA_INFO& journalInfo,
                                  const PTR_STATS_INFO& journalStats, LONG* ext)
{
    const bool copy = JournalCopySwitch() == 1;
    // Queued output returns 0 as soon as the job is added, without the recovery, readiness and
    // idle checks below. A return of 0 here means accepted, not printed.
    if (Property(PIDXPtr_AsyncMode)) {
        if (!m_async) return OPOS_E_ILLEGAL;
        if (copy)
            m_async->AddJobWithJournal(out, info, journal, journalInfo, journalStats);
        else
            m_async->AddJob(out, info);
        return 0;
    }
    if (m_state && m_state->IsRecovering()) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = CheckDeviceReady(stationIndex, ext); rc != 0) return rc;
    // A synchronous block may not overtake output still running. The extended code is cleared
    // because the readiness check was handed the same pointer.
    if (Property(PIDX_State) != OPOS_S_IDLE) {
        *ext = 0;
        return OPOS_E_BUSY;
    }
    // Must come after the checks and before the block, so that refused output sends no settings
    // and accepted output follows them.
    ResendSettingsWhenAsked();
    if (!m_io) return OPOS_E_ILLEGAL;
    // The journal copy is stored only after the output command succeeded, so a failed block leaves
    // no journal entry.
    if (const LONG rc = m_io->OutputCommand(out, info, ext); rc != 0) return rc;
    if (copy && stationIndex == kReceipt) m_io->StoreJournal(journal, journalInfo, journalStats);
    return 0;
}

// Within an open receipt transaction the bytes are only collected and 0 is returned; device errors
// can then appear no earlier than PrintTransaction. Outside one, the block goes out at once and
// serves as its own journal text.
LONG CPtrCommonCtl::DeliverBlock(LONG stationIndex, const CStringEx& bytes, const PTR_STATS_INFO& stats,
                                 LONG maximum, LONG* ext)
{
    const PTR_DATA_INFO info = CollectedBlockRecord(stationIndex, maximum);
    if (stationIndex == kReceipt && m_transaction && m_transaction->IsInTransaction()) {
        m_transaction->AddData(bytes, info);
        if (m_journalTransaction) {
            m_journalTransaction->AddData(bytes, info);
            // PrintTransaction reads this back through GetMax as the journal record's DummySize.
            m_journalTransaction->SetMax(maximum);
            m_journalTransaction->AddStatistics(stats);
        }
        return 0;
    }
    return SendCollected(stationIndex, bytes, info, bytes, info, stats, ext);
}

// Returning 0 also covers having nothing to print: another station, no rotation object, no
// collected lines, or a flush that yields no bytes. Callers may therefore call it unconditionally
// before changing state.
LONG CPtrCommonCtl::PrintRotated(LONG stationIndex, LONG* ext)
{
    if (stationIndex != kReceipt || !m_rotate || m_rotate->IsEmpty()) return 0;
    CStringEx bytes;
    if (const LONG rc = m_rotate->Flush(bytes); rc != 0) return rc;
    if (bytes.empty()) return 0;
    PTR_STATS_INFO stats;
    m_rotate->GetStatistics(stats);
    return DeliverBlock(stationIndex, bytes, stats, m_rotate->GetJobDummySize(), ext);
}

LONG CPtrCommonCtl::PrintTransaction(LONG stationIndex, LONG* ext)
{
    // Closing when no transaction is open succeeds and does nothing.
    if (!m_transaction || !m_transaction->IsInTransaction()) return 0;
    // Both collectors are closed together, since TransactionPrint opens them as a pair and
    // DeliverBlock fills them as a pair.
    auto close = [&] {
        m_transaction->SetControl(kTransactionClosed);
        if (m_journalTransaction) m_journalTransaction->SetControl(kTransactionClosed);
    };
    // A sideways rotation ends first so that its lines join the transaction; when they cannot be
    // made, the transaction stays open with what it holds.
    if (stationIndex == kReceipt)
        if (const LONG rc = PrintRotated(stationIndex, ext); rc != 0) return rc;
    CStringEx out;
    // A block that cannot be read or is empty still ends the transaction with success; nothing is
    // sent and the settings are invalidated.
    if (m_transaction->GetData(out) != 0 || out.empty()) {
        close();
        if (m_io)
            if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
        return 0;
    }
    CStringEx journal;
    PTR_STATS_INFO journalStats;
    PTR_DATA_INFO journalInfo = CollectedBlockRecord(stationIndex, 0);
    if (m_journalTransaction) {
        m_journalTransaction->GetData(journal);
        m_journalTransaction->GetStatistics(journalStats);
        journalInfo.DummySize = m_journalTransaction->GetMax();
    }
    const PTR_DATA_INFO info = CollectedBlockRecord(stationIndex, 0);
    // On failure close() is not reached, so the transaction remains open and the caller can ask to
    // close it again.
    if (const LONG rc = SendCollected(stationIndex, out, info, journal, journalInfo, journalStats, ext); rc != 0)
        return rc;
    close();
    // Lines the rotation collected after the block went in are dropped with the transaction.
    if (stationIndex == kReceipt && m_rotate && !m_rotate->IsEmpty()) {
        // The rotation is read first because the reset to Normal replaces it; the last call puts
        // it back for the lines that follow.
        const LONG rotation = m_rotate->GetRotation();
        m_rotate->SetRotation(PtrRotation::Normal);
        m_rotate->SetRotation(rotation);
    }
    return 0;
}

LONG CPtrCommonCtl::TransactionPrint(LONG station, LONG control, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = stationArgument(CheckStation(station, PTR_S_ALL, ext), ext); rc != 0) return rc;
    if (control != kTransactionOpen && control != kTransactionClosed) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (Property(PIDXPtr_CapTransaction) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    const LONG i = CPtrMisc::StationToIndex(station);
    if (control == kTransactionClosed) return PrintTransaction(i, ext);
    // Opening an already open transaction is accepted without a second SetControl, so what has
    // been collected so far stays.
    if (m_transaction && !m_transaction->IsInTransaction()) {
        m_transaction->SetControl(kTransactionOpen);
        if (m_journalTransaction) m_journalTransaction->SetControl(kTransactionOpen);
    }
    return 0;
}

LONG CPtrCommonCtl::RotatePrint(LONG station, LONG rotation, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = stationArgument(CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, ext), ext); rc != 0)
        return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    // The argument carries the rotation and two flag bits in one number. They are split so that
    // the switch and the comparison with the current rotation see the plain value.
    const LONG flags = rotation & (PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag);
    const LONG value = rotation & ~(PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag);
    auto noCapability = [&] {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    };
    LONG capability = 0;
    switch (value) {
    case PtrRotation::Normal:
        // The flags extend a turn to bar codes or bitmaps, so they are a bad argument without one.
        // Normal leaves capability at 0, which skips the capability check below.
        if (flags != 0) {
            *ext = badArgument(2);
            return OPOS_E_ILLEGAL;
        }
        break;
    case PtrRotation::Right90: capability = PIDXPtr_CapRecRight90; break;
    case PtrRotation::Left90: capability = PIDXPtr_CapRecLeft90; break;
    case PtrRotation::Rotate180: capability = PIDXPtr_CapRecRotate180; break;
    default: *ext = badArgument(2); return OPOS_E_ILLEGAL;
    }
    if (capability != 0 && Property(capability, i) == 0) return noCapability();
    // The lists are consulted only for a flag that is set: turning plain text needs just the
    // station's capability, while a turned bar code or bitmap also needs the rotation's token in
    // its own list.
    if (const char16_t* token = printerkit::RotationListToken(value); token && m_property) {
        if ((flags & PtrRotation::BarcodeFlag) &&
            !printerkit::RotationListHas(m_property->GetPropertyString(printerkit::stid::RecBarCodeRotationList, i, 1), token))
            return noCapability();
        if ((flags & PtrRotation::BitmapFlag) &&
            !printerkit::RotationListHas(m_property->GetPropertyString(printerkit::stid::RecBitmapRotationList, i, 1), token))
            return noCapability();
    }
    if (m_familyOutputMode != 0 || (m_pageMode && m_pageMode->IsPageMode())) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!m_rotate) return noCapability();
    // Lines collected under the old rotation go out before the new one applies; if that fails, the
    // old rotation stays in force. When only the flags differ, nothing is printed and collecting
    // goes on.
    if (value != m_rotate->GetRotation())
        if (const LONG rc = PrintRotated(i, ext); rc != 0) return rc;
    // Passes the full argument, flags included, not the stripped value used for the comparison.
    m_rotate->SetRotation(rotation);
    return 0;
}

}   // namespace posprinter2
