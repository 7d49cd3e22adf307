// The common control's print transactions: TransactionPrint, a station's buffers, the ending output.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationUnits.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

constexpr LONG kWide = -2;   // the printer-wide value
// A collected output's port options: the station's settings, the print's end, the state's checks.
constexpr LONG kPrintOptions = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;

}   // namespace

CPtrTransaction* CPtrCommonCtl::Transaction(LONG stationIndex) const
{
    return stationIndex >= 0 && stationIndex < 3 ? m_transactions[stationIndex].get() : nullptr;
}

CPtrTransaction* CPtrCommonCtl::JournalTransaction(LONG stationIndex) const
{
    return stationIndex >= 0 && stationIndex < 3 ? m_journalTransactions[stationIndex].get() : nullptr;
}

// 11 opens the station's transaction (an open one stays as it is), 12 ends it.
LONG CPtrCommonCtl::TransactionPrint(LONG station, LONG control, LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    LONG index = 0;
    if (CheckStation(station, PTR_S_JOURNAL | PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (control != CPtrTransaction::kTransaction && control != CPtrTransaction::kNormal) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapTransaction, kWide, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    CPtrTransaction* transaction = Transaction(index);
    if (!transaction) return notAvailable(ext);
    if (control == CPtrTransaction::kNormal) return EndTransactionPrint(index, ext);
    if (transaction->IsInTransaction() == 0) SetTransactionControl(index, CPtrTransaction::kTransaction);
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::SetTransactionControl(LONG stationIndex, LONG control)
{
    if (CPtrTransaction* transaction = Transaction(stationIndex)) transaction->SetControl(control);
    if (CPtrTransaction* journal = JournalTransaction(stationIndex)) journal->SetControl(control);
}

// The collected bytes go as one output; the transaction ends once they were queued or sent (a
// failed send leaves it as it was). Nothing collected: nothing is sent, every setting goes again.
LONG CPtrCommonCtl::EndTransactionPrint(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    CPtrTransaction* transaction = Transaction(stationIndex);
    if (!transaction || transaction->IsInTransaction() == 0) return OPOS_SUCCESS;
    // Rotated lines still collected go into the transaction first.
    LONG rotated = 0;
    if (stationIndex != printerkit::kIndexJournal) EndRotatePrint(stationIndex, &rotated);
    CStringEx bytes;
    if (transaction->GetData(bytes) != OPOS_SUCCESS || bytes.empty()) {
        SetTransactionControl(stationIndex, CPtrTransaction::kNormal);
        if (m_io) m_io->GetSetting()->InvalidateAll();
        return OPOS_SUCCESS;
    }
    JournalText journal;
    CPtrTransaction* copyBuffer = JournalTransaction(stationIndex);
    if (copyBuffer) {
        copyBuffer->GetData(journal.copy);
        copyBuffer->GetStatistics(journal.counts);
    }
    constexpr LONG kCollectedJob = printerkit::PtrControl::StaleAfter | printerkit::PtrControl::AtLineStart |
        printerkit::PtrControl::EndsLine;
    printerkit::PTR_DATA_INFO record = printerkit::OutputRecord(stationIndex, kCollectedJob, kPrintOptions);
    record.DummySize = copyBuffer ? copyBuffer->GetMax() : transaction->GetMax();
    journal.record = record;
    // A failed send leaves the transaction as it is, for another try.
    const LONG rc = RouteWithJournal(bytes, record, journal, ext, false);
    if (rc == OPOS_SUCCESS) SetTransactionControl(stationIndex, CPtrTransaction::kNormal);
    // What the rotated part collected went with the transaction: it starts again.
    if (printerkit::CPtrBaseRotate* rotate = rc == OPOS_SUCCESS ? Rotate(stationIndex) : nullptr;
        rotate && rotate->IsEmpty() == 0) {
        const LONG rotation = rotate->GetRotation();   // the barcode and bitmap flags end
        rotate->SetRotation(1);
        rotate->SetRotation(rotation);
    }
    return rc;
}

}   // namespace posprinterlegacy
