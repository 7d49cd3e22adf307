// The journal copy: an output with its station setting and statistics pushed to the journal store.
#include "printerkit/parts/CPtrIO.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/StationUnits.h"

namespace printerkit {

using namespace plat::opos;

namespace {

CoreBytes toCore(const CStringEx& s) { return CoreBytes(s.begin(), s.end()); }

}   // namespace

LONG CPtrIO::StoreJournal(const CStringEx& data, const PTR_DATA_INFO& info, const PTR_STATS_INFO& stats)
{
    std::lock_guard<plat::CriticalSection> journal(m_journalLock);
    CStringEx bytes = data;
    PTR_DATA_INFO record = info;
    PrependStationSetting(bytes, record);
    CEJTransactionData entry;
    entry.SetCommand(toCore(bytes));
    entry.SetDummySize(record.DummySize);
    if (record.Station == kIndexReceipt) SetJournalStatistics(entry, stats);
    IEJPtrStoreAccessPtr* queue = m_storeHolder ? *m_storeHolder : nullptr;
    if (queue && *queue) (*queue)->Push(entry);
    return OPOS_SUCCESS;
}

void CPtrIO::PrependStationSetting(CStringEx& data, PTR_DATA_INFO& info)
{
    if (info.Station == -1 && Property(stid::CapPresent, kIndexReceipt)) info.Station = kIndexReceipt;
    if ((info.Options & PtrOption::Settings) && info.SecondStation == -2) {
        CStringEx front = Command(m_ids.selectPrinter);
        front.Append(GetSetting()->MakeSettingCommand(info.Station, info.Rotation, 0));
        data.insert(data.begin(), front.begin(), front.end());
    }
}

void CPtrIO::SetJournalStatistics(CEJTransactionData& record, const PTR_STATS_INFO& stats)
{
    // Statistics ids below 0x20000: positions in the printer statistics list.
    record.SetStatistics(12, stats.Characters);
    record.SetStatistics(14, stats.LineFeeds);
    record.SetStatistics(15, stats.Lines);
    if (stats.Stamps != 0) record.SetStatistics(20, stats.Stamps);
    if (stats.Barcodes != 0) record.SetStatistics(0, stats.Barcodes);
}

}   // namespace printerkit
