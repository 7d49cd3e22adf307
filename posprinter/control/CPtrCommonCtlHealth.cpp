// The control's check health, statistics methods and counters.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/CPtrCHInteractive.h"
#include "printerkit/setup/SetupResources.h"

namespace posprinter {

using namespace plat::opos;

namespace {

// CheckHealth levels.
constexpr LONG kInternal = 1, kExternal = 2, kInteractive = 3;

using posshared::fail;

}   // namespace

// The station selected last wins if it is 0, 1 or 2. Otherwise, also when there is no setting part
// (-2), the slip is taken if state item 21 is 1 for it, and else the receipt.
LONG CPtrCommonCtl::CheckHealthStation()
{
    CPtrBaseSetting* setting = m_io ? m_io->GetSetting() : nullptr;
    const LONG current = setting ? setting->GetSelectedStation() : -2;
    if (current >= 0 && current <= 2) return current;
    return m_state && m_state->IsState(21, 1) == 1 ? 1 : 0;
}

LONG CPtrCommonCtl::CheckHealth(LONG level, LONG* ext)
{
    *ext = 0;
    if (level < kInternal || level > kInteractive) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    // A state other than idle is answered as busy, so a check never runs beside other work.
    if (Property(PIDX_State) != OPOS_S_IDLE) return OPOS_E_BUSY;
    const LONG station = CheckHealthStation();
    if (level == kInternal) {
        LONG rc = m_state->CheckError(ext);
        if (rc == 0) {
            // The station is named only when offline execution is on; otherwise -2 is passed in
            // its place.
            rc = m_state->CheckCondition(m_state->IsOfflineExecution() ? station : -2, 0, 0, 0, ext);
            // Items 8 and 7 are asked last, so that a more exact error from the two checks before
            // is not replaced by the general not-ready code.
            if (rc == 0 && (m_state->IsState(8, 0) == 1 || m_state->IsState(7, 0) == 1))
                rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        }
        // The text is set whatever rc holds: it tells that the check ran, and the return code
        // tells how it ended.
        m_property->SetPropertyString(PIDX_CheckHealthText, u"Internal HCheck: Complete", -1, 1);
        return rc;
    }
    if (level == kExternal) {
        const LONG rc = PrintCheckPage(station, kExternal, ext);
        m_property->SetPropertyString(PIDX_CheckHealthText, u"External HCheck: Complete", -1, 1);
        return rc;
    }
    // MFC looks up dialog resources in the current module state. This has to stand before the
    // dialog is made, or the resources would be sought in the host program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CPtrCHInteractive dialog;
    dialog.SetControl(this);
    dialog.SetProperty(m_property);
    // The answer of DoModal is not used; the result is read afterwards from the two result code
    // properties.
    dialog.DoModal();
    *ext = m_property->GetPropertyNumber(PIDX_ResultCodeExtended, -1, 1);
    return m_property->GetPropertyNumber(PIDX_ResultCode, -1, 1);
}

// Applies the error and condition checks of the internal level, then prints the page. The first
// step that fails skips the later ones, and its code is returned.
LONG CPtrCommonCtl::RunInteractiveCheck(LONG station, LONG* ext)
{
    *ext = 0;
    // The slip is inserted for the check and removed after it, as the user confirms.
    auto ask = [](UINT text) {
        return MessageBoxW(nullptr, setup::loadText(text).c_str(), u"", MB_OKCANCEL) == IDOK;
    };
    // Cancelling here returns 0 with nothing printed, and the removal question is not asked
    // either.
    if (station == 1 && !ask(setup::IDS_INSERT_SLIP)) return 0;
    LONG rc = m_state->CheckError(ext);
    if (rc == 0) rc = m_state->CheckCondition(m_state->IsOfflineExecution() ? station : -2, 0, 0, 0, ext);
    if (rc == 0) rc = PrintCheckPage(station, kInteractive, ext);
    // Asked after a failed check too, since the slip was already inserted by then; the answer does
    // not change rc.
    if (station == 1) ask(setup::IDS_REMOVE_SLIP);
    return rc;
}

// Builds the page as plain text, lets m_text turn it into printer bytes, and sends them directly
// through m_io. It does not look at AsyncMode or at an open transaction, so the return code is
// that of the output itself.
LONG CPtrCommonCtl::PrintCheckPage(LONG station, LONG level, LONG* ext)
{
    std::string page = level == kExternal ? "External HCheck !!" : "Interactive HCheck !!";
    page += "\nTALVO OPOS RXK\n";
    page += "ServiceObjectVersion = " + std::to_string(Property(PIDX_ServiceObjectVersion)) + "\n";
    const std::string name = plat::toUtf8(m_property->GetPropertyString(PIDX_DeviceName, -2, 1));
    page += "DeviceName = " + name;
    if (station == 1 && Property(stid::CapSlpFullslip, 1) == 0 && Property(stid::Paper, 1) == 0x80)
        page += "\nDeviceName = " + name + "\n";
    // The OPOS escape sequence for feeding two lines is part of the text, so it has to be added
    // before MakePrintData converts the page.
    page += "\x1b|2lF";
    PTR_DATA_INFO r = OutputRecord(station, 6, 0x321);
    const CStringEx bytes = m_text->MakePrintData(CStringEx(page.data(), static_cast<int>(page.size())), r);
    if (const LONG rc = m_io->OutputCommand(bytes, r, ext); rc != 0) return rc;
    // Reached only after a successful output; a page that failed leaves the counters alone.
    AddPrintStatistics(station, m_text->GetStatistics());
    return 0;
}

// The shared gate of the three statistics methods. Missing capabilities are refused before the
// printer is asked. After a return of 0 m_statistics is not null, and the callers use it without a
// further test.
LONG CPtrCommonCtl::StatisticsChecks(bool update, LONG* ext)
{
    if (Property(pid::CapStatisticsReporting) == 0 || (update && Property(pid::CapUpdateStatistics) == 0))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (const LONG rc = CheckPrinterReady(-2, ext); rc != 0) return rc;
    if (IsSharedJournalBusy()) return fail(ext, OPOS_E_BUSY, 0);
    if (!m_statistics) return fail(ext, OPOS_E_FAILURE, 0);
    return 0;
}

LONG CPtrCommonCtl::ResetStatistics(const std::string& names, LONG* ext)
{
    if (const LONG rc = StatisticsChecks(true, ext); rc != 0) return rc;
    return m_statistics->ResetStatistics(plat::toUtf16(names), ext);
}

LONG CPtrCommonCtl::RetrieveStatistics(BSTR* buffer, LONG* ext)
{
    if (const LONG rc = StatisticsChecks(false, ext); rc != 0) return rc;
    // The buffer works both ways: it brings the request in and takes the result out. A null buffer
    // or null string counts as an empty request.
    std::u16string text = buffer && *buffer ? std::u16string(*buffer) : std::u16string();
    const LONG rc = m_statistics->RetrieveStatistics(text, ext);
    // A failure leaves the caller's string as it was.
    if (rc == 0 && buffer) {
        // The old string belongs to this call under the COM rules for in-out strings and must be
        // freed before it is replaced. The request was copied into text, so nothing still reads
        // it.
        SysFreeString(*buffer);
        *buffer = SysAllocString(text.c_str());
    }
    return rc;
}

LONG CPtrCommonCtl::UpdateStatistics(const std::string& settings, LONG* ext)
{
    if (const LONG rc = StatisticsChecks(true, ext); rc != 0) return rc;
    return m_statistics->UpdateStatistics(plat::toUtf16(settings), ext);
}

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

// A record's values go to the statistics of the station they were printed on.
void CPtrCommonCtl::AddPrintStatistics(LONG stationIndex, const PTR_STATS_INFO& stats)
{
    switch (stationIndex) {
    case 0:
        CountStatistics(statid::ReceiptCharacterPrintedCount, stats.Characters);
        CountStatistics(statid::ReceiptLineFeedCount, stats.LineFeeds);
        CountStatistics(statid::ReceiptLinePrintedCount, stats.Lines);
        CountStatistics(statid::PaperCutCount, stats.Cuts);
        CountStatistics(statid::StampFiredCount, stats.Stamps);
        break;
    case 1:
        CountStatistics(statid::SlipCharacterPrintedCount, stats.Characters);
        CountStatistics(statid::SlipLineFeedCount, stats.LineFeeds);
        CountStatistics(statid::SlipLinePrintedCount, stats.Lines);
        break;
    // Of a journal record only characters and lines are counted; its line feeds, cuts and stamps
    // go nowhere.
    case 2:
        CountStatistics(statid::JournalCharacterPrintedCount, stats.Characters);
        CountStatistics(statid::JournalLinePrintedCount, stats.Lines);
        break;
    default: break;
    }
}

void CPtrCommonCtl::AddGraphicStatistics(LONG stationIndex, LONG barcode, const PTR_STATS_INFO& stats)
{
    if (stationIndex == 0) {
        CountStatistics(statid::ReceiptCharacterPrintedCount, stats.Characters);
        CountStatistics(statid::ReceiptLineFeedCount, stats.LineFeeds);
        CountStatistics(statid::ReceiptLinePrintedCount, stats.Lines);
    } else if (stationIndex == 1) {
        CountStatistics(statid::SlipCharacterPrintedCount, stats.Characters);
        CountStatistics(statid::SlipLineFeedCount, stats.LineFeeds);
        CountStatistics(statid::SlipLinePrintedCount, stats.Lines);
    }
    // Counted apart from the station: a barcode on station 2 raises this counter although no line
    // or character is added for it.
    if (barcode == 1) CountStatistics(statid::BarcodePrintedCount, stats.Barcodes);
}

// Expresses a graphic as the text that would fill its area. With a cell 9 wide and 17 high and
// FontCharType 2, w becomes 5; a graphic of 200 by 100 then gives 100 / 17 = 5 lines and 20000 /
// 85 = 235 characters. The return value is 1 in every case, also for null stats.
LONG CPtrCommonCtl::ComputeGraphicStatistics(LONG stationIndex, LONG barcode, LONG width, LONG height,
                                             LONG hri, PTR_STATS_INFO* stats)
{
    if (!stats) return 1;
    *stats = PTR_STATS_INFO{};
    LONG w = Property(stid::DefaultFont2Width, stationIndex);
    // The half width is rounded up, so a width of 1 stays 1 and does not become 0.
    if (Property(stid::FontCharType, stationIndex) == 2) w = (w + 1) / 2;
    const LONG h = Property(stid::DefaultFont2Height, stationIndex);
    // The readable text of a barcode adds one line of the default font to the height, before lines
    // and characters are worked out.
    if (barcode == 1 && hri == 1) height += Property(stid::DefaultFontHeight, stationIndex);
    // A station without a character cell counts no lines or characters.
    if (h > 0) {
        stats->LineFeeds = stats->Lines = height / h;
        // The product is formed in 64 bits and divided once at the end: 50000 by 50000 dots would
        // overflow a 32-bit LONG, and dividing earlier would lose more to rounding.
        if (w > 0)
            stats->Characters =
                static_cast<LONG>(static_cast<long long>(width) * height / (static_cast<long long>(h) * w));
    }
    if (barcode == 1) stats->Barcodes = 1;
    return 1;
}

}   // namespace posprinter
