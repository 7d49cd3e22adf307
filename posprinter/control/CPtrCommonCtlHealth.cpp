// The control's operations for check health, statistics and firmware: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::CheckHealth(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ResetStatistics(const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::RetrieveStatistics(BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::UpdateStatistics(const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::CompareFirmwareVersion(const std::string&, LONG*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::UpdateFirmware(const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::RunInteractiveCheck(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintCheckPage(LONG, LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::RunFirmwareUpdate() {}

void CPtrCommonCtl::RunDeviceRestart() {}

LONG CPtrCommonCtl::ReinitializeDevice(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrepareFirmwareUpdate(const std::string&, LONG* ext) { return NotSupported(ext); }

void CPtrCommonCtl::ReportFirmwareResult(LONG, LONG) {}

// The counters. A record's values go to the statistics of the station they were printed on.
namespace {

// Statistics ids: 0x20000 plus the position in the printer statistics list.
enum : LONG {
    kBarcodePrintedCount = 0x20002,
    kJournalCharacterPrintedCount = 0x20005,
    kJournalLinePrintedCount = 0x20006,
    kPaperCutCount = 0x20009,
    kReceiptCharacterPrintedCount = 0x2000E,
    kReceiptLineFeedCount = 0x20010,
    kReceiptLinePrintedCount = 0x20011,
    kSlipCharacterPrintedCount = 0x20012,
    kSlipLineFeedCount = 0x20014,
    kSlipLinePrintedCount = 0x20015,
    kStampFiredCount = 0x20016,
};

}   // namespace

void CPtrCommonCtl::SetStatisticsText(LONG id, const std::u16string& text)
{
    if (m_statistics) m_statistics->SetValue(id, text);
}

void CPtrCommonCtl::CountStatistics(LONG id, LONG value)
{
    if (m_statistics) m_statistics->SetValue(id, value);
}

void CPtrCommonCtl::ExitStatisticsPart()
{
    if (m_statistics) m_statistics->ExitStatistics();
}

void CPtrCommonCtl::SaveStatistics() {}

void CPtrCommonCtl::AddPrintStatistics(LONG stationIndex, const PTR_STATS_INFO& stats)
{
    switch (stationIndex) {
    case 0:
        CountStatistics(kReceiptCharacterPrintedCount, stats.Characters);
        CountStatistics(kReceiptLineFeedCount, stats.LineFeeds);
        CountStatistics(kReceiptLinePrintedCount, stats.Lines);
        CountStatistics(kPaperCutCount, stats.Cuts);
        CountStatistics(kStampFiredCount, stats.Stamps);
        break;
    case 1:
        CountStatistics(kSlipCharacterPrintedCount, stats.Characters);
        CountStatistics(kSlipLineFeedCount, stats.LineFeeds);
        CountStatistics(kSlipLinePrintedCount, stats.Lines);
        break;
    case 2:
        CountStatistics(kJournalCharacterPrintedCount, stats.Characters);
        CountStatistics(kJournalLinePrintedCount, stats.Lines);
        break;
    default: break;
    }
}

void CPtrCommonCtl::AddGraphicStatistics(LONG stationIndex, LONG barcode, const PTR_STATS_INFO& stats)
{
    if (stationIndex == 0) {
        CountStatistics(kReceiptCharacterPrintedCount, stats.Characters);
        CountStatistics(kReceiptLineFeedCount, stats.LineFeeds);
        CountStatistics(kReceiptLinePrintedCount, stats.Lines);
    } else if (stationIndex == 1) {
        CountStatistics(kSlipCharacterPrintedCount, stats.Characters);
        CountStatistics(kSlipLineFeedCount, stats.LineFeeds);
        CountStatistics(kSlipLinePrintedCount, stats.Lines);
    }
    if (barcode == 1) CountStatistics(kBarcodePrintedCount, stats.Barcodes);
}

LONG CPtrCommonCtl::ComputeGraphicStatistics(LONG stationIndex, LONG barcode, LONG width, LONG height,
                                             LONG hri, PTR_STATS_INFO* stats)
{
    if (!stats) return 1;
    *stats = PTR_STATS_INFO{};
    LONG w = Property(pid::DotWidth, stationIndex);
    if (Property(pid::WidthFactor, stationIndex) == 2) w = (w + 1) / 2;
    const LONG h = Property(pid::DotHeight, stationIndex);
    if (barcode == 1 && hri == 1) height += Property(pid::HriHeight, stationIndex);
    // A station without a character cell counts no lines or characters.
    if (h > 0) {
        stats->LineFeeds = stats->Lines = height / h;
        if (w > 0)
            stats->Characters =
                static_cast<LONG>(static_cast<long long>(width) * height / (static_cast<long long>(h) * w));
    }
    if (barcode == 1) stats->Barcodes = 1;
    return 1;
}

}   // namespace posprinter
