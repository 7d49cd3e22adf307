#include "printerkit/setup/CPtrCHInteractive.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"
#include "posshared/COposMisc.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace setup;
using namespace plat::opos;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;

struct ExtendedName {
    LONG code;
    const char* name;
    bool otherStation;   // the journal's or the slip's: unnamed by a receipt-only service
};
const ExtendedName kExtendedNames[] = {
    {201, "OPOS_EPTR_COVER_OPEN", false},       {202, "OPOS_EPTR_JRN_EMPTY", true},
    {203, "OPOS_EPTR_REC_EMPTY", false},        {204, "OPOS_EPTR_SLP_EMPTY", true},
    {100003, "OPOS_EPTR_UNRECOVERABLE", false}, {100004, "OPOS_EPTR_CUTTER", false},
    {100005, "OPOS_EPTR_MECHANICAL", false},    {100006, "OPOS_EPTR_AUTORECOVERABLE", false},
};

}   // namespace

CPtrCHInteractive::CPtrCHInteractive(CWnd* parent, SetupStations stations)
    : CDialog(IDD_CHECKHEALTH_INTERACTIVE, parent), m_stations(stations),
      m_text(loadText(IDS_HCHECK_CANCELED))
{
    onCommand(IDC_HC_START, [this] { OnStart(); });
}

std::u16string CPtrCHInteractive::ResultText(LONG result, LONG extended, SetupStations stations)
{
    std::string text = posshared::COposMisc::GetResultCodeName(result);
    if (extended != 0) {
        const char* name = nullptr;
        for (const ExtendedName& e : kExtendedNames)
            if (e.code == extended && (stations == SetupStations::All || !e.otherStation)) name = e.name;
        text += name ? std::string(", ") + name
                     : plat::format(", %ld (0x%.8lx)", static_cast<long>(extended),
                                    static_cast<unsigned long>(static_cast<ULONG>(extended)));
    }
    return plat::toUtf16(text);
}

BOOL CPtrCHInteractive::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_property) return TRUE;
    const bool all = m_stations == SetupStations::All;
    const bool receipt = m_property->GetPropertyNumber(stid::CapPresent, kReceipt, 1) != 0;
    const bool journal = all && m_property->GetPropertyNumber(pid::CapJrnPresent, kJournal, 1) != 0;
    const bool slip = all && m_property->GetPropertyNumber(pid::CapSlpPresent, kSlip, 1) != 0;
    enableItem(*this, IDC_HC_RECEIPT, receipt);
    enableItem(*this, IDC_HC_JOURNAL, journal);
    enableItem(*this, IDC_HC_SLIP, slip);
    const int first = receipt ? IDC_HC_RECEIPT : journal ? IDC_HC_JOURNAL : slip ? IDC_HC_SLIP : 0;
    if (first) CheckRadioButton(IDC_HC_RECEIPT, IDC_HC_SLIP, first);
    return TRUE;
}

LONG CPtrCHInteractive::RunCheck(LONG stationIndex, LONG* ext)
{
    if (m_check) return m_check(stationIndex, ext);
    return m_control ? m_control->RunInteractiveCheck(stationIndex, ext) : 0;
}

void CPtrCHInteractive::OnStart()
{
    if (!HasCheck()) return;
    const LONG station = m_stations == SetupStations::ReceiptOnly ? kReceipt
        : itemChecked(*this, IDC_HC_RECEIPT)                      ? kReceipt
        : itemChecked(*this, IDC_HC_JOURNAL)                      ? kJournal
        : itemChecked(*this, IDC_HC_SLIP)                         ? kSlip
                                                                  : kReceipt;
    m_text = loadText(IDS_HCHECK_COMPLETE);
    m_extended = 0;
    m_result = RunCheck(station, &m_extended);
    setItemText(*this, IDC_HC_RESULT, ResultText(m_result, m_extended, m_stations));
}

void CPtrCHInteractive::StoreResult()
{
    if (m_property) {
        m_property->SetPropertyNumber(PIDX_ResultCode, m_result, -1, 1);
        m_property->SetPropertyNumber(PIDX_ResultCodeExtended, m_extended, -1, 1);
        m_property->SetPropertyString(PIDX_CheckHealthText, m_text, -1, 1);
    }
    EndDialog(IDOK);
}

}   // namespace printerkit
