// Printing what the rotation and page-mode parts collected: one job with the part's statistics
// and dummy size, routed as every print method's output is.
#include "platform/opos/OposConstants.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"

namespace posprinter {

using namespace plat::opos;

namespace {
constexpr LONG kCollectedControl = 0x106;
constexpr LONG kCollectedOptions = 0x321;
}   // namespace

// The output takes one of three roads: an open transaction collects it, synchronous mode sends it
// at once, and asynchronous mode queues it as a job. A return of 0 therefore means sent only on
// the synchronous road; on the other two it means accepted, and ext is left untouched.
LONG CPtrCommonCtl::SendCollected(LONG i, const CStringEx& bytes, const PTR_STATS_INFO& stats, LONG dummySize,
                                  LONG* ext, CollectedJournal copy)
{
    PTR_DATA_INFO r = OutputRecord(i, kCollectedControl, kCollectedOptions);
    r.DummySize = dummySize;
    if (CPtrTransaction* transaction = m_transaction[i]; transaction && transaction->IsInTransaction()) {
        transaction->AddData(bytes, r);
        // The journal's transaction gets the same bytes and record, and with them the statistics,
        // which the station's own transaction is not given here.
        if (CPtrTransaction* journal = m_journalTransaction[i]) {
            journal->AddData(bytes, r);
            journal->SetMax(dummySize);
            journal->AddStatistics(stats);
        }
        return 0;
    }
    const bool sharing = JournalSharing();
    if (Property(pid::AsyncMode) == 0) {
        if (const LONG rc = ReadyCheck(i, ext); rc != 0) return rc;
        RefreshSharedSettings();
        const LONG rc = m_io->OutputCommand(bytes, r, ext);
        // On this road a journal copy is stored only after the output succeeded and only for
        // station 0, so a failed print or a slip print adds nothing to the journal.
        if (rc != 0 || !sharing || i != 0) return rc;
        if (copy == CollectedJournal::Data) {
            m_io->StoreJournal(bytes, r, stats);
        } else {
            // The sent bytes carry their station setting already.
            PTR_DATA_INFO sent = r;
            sent.Options &= ~PtrOption::Settings;
            m_io->StoreJournal(m_io->SentBytes(), sent, stats);
        }
        return rc;
    }
    if (sharing)
        m_async->AddJobWithJournal(bytes, r, bytes, r, stats);
    else
        m_async->AddJob(bytes, r);
    return 0;
}

LONG CPtrCommonCtl::FlushRotatedData(LONG i, LONG* ext)
{
    // The index is tested before the array is touched; a station other than 0 or 1 gives a null
    // part and ends as nothing to print.
    CPtrRotate* rotate = i == 0 || i == 1 ? m_rotate[i] : nullptr;
    if (!rotate || rotate->IsEmpty()) return 0;
    CStringEx bytes;
    if (rotate->Flush(bytes) != 0 || bytes.empty()) return 0;
    PTR_STATS_INFO stats;
    rotate->GetStatistics(stats);
    return SendCollected(i, bytes, stats, rotate->GetJobDummySize(), ext);
}

LONG CPtrCommonCtl::OutputPage(LONG i, LONG* ext)
{
    CPtrPageMode* page = i == 0 || i == 1 ? m_pageMode[i] : nullptr;
    if (!page || !page->IsPageMode()) return 0;
    CStringEx bytes;
    page->PrintPage(bytes);
    // The outcome is judged by the bytes alone: a page without bytes makes no job.
    if (bytes.empty()) return 0;
    PTR_STATS_INFO stats;
    page->GetStatistics(stats);
    return SendCollected(i, bytes, stats, page->GetJobDummySize(), ext);
}

}   // namespace posprinter
