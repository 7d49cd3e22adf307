// CheckHealth: the internal check of the printer's state, the external check-health print and the
// interactive dialog, with the slip handling of the interactive check.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "posprinterlegacy/setup/CPtrCHInteractive.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinterlegacy {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

using namespace plat::opos;
using printerkit::kIndexReceipt;
using printerkit::kIndexSlip;

namespace {

constexpr LONG kWide = -2;
constexpr LONG kValidationForm = 128;
// Printer-state items: of the device, offline and off-offline; of the slip, empty, waiting at the
// top, inserted only to the top sensor.
constexpr LONG kItemOffline = 7, kItemOffOffline = 8;
constexpr LONG kItemSlipEmpty = 11, kItemSlipWaiting = 14, kItemSlipAtTop = 21;

constexpr char16_t kInsertSlip[] = u"Please insert a slip.";
constexpr char16_t kRemoveSlip[] = u"Please remove the slip.";
constexpr char16_t kInternalName[] = u"Internal HCheck";
constexpr char16_t kExternalName[] = u"External HCheck";

using posshared::fail;

// "Internal HCheck: Complete" when the check passed; otherwise the level's name and the result
// as the interactive dialog writes results.
std::u16string healthText(const char16_t* level, LONG rc, LONG extended)
{
    return std::u16string(level) + u": " +
        (rc == OPOS_SUCCESS ? std::u16string(u"Complete") : printerkit::CPtrCHInteractive::ResultText(rc, extended));
}

bool confirmed(const char16_t* text) { return AfxMessageBox(text, MB_OKCANCEL) == IDOK; }

}   // namespace

LONG CPtrCommonCtl::CheckHealth(LONG level, LONG* ext)
{
    *ext = 0;
    if (level < kHealthInternal || level > kHealthInteractive) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (!m_ptrProperty || !m_io) return notAvailable(ext);
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    if (level == kHealthInternal) {
        LONG rc = m_state ? m_state->CheckError(ext) : OPOS_SUCCESS;
        if (rc == OPOS_SUCCESS && m_state) rc = m_state->CheckCondition(kWide, 0, 0, 0, ext);
        if (rc == OPOS_SUCCESS && (IsStateItem(kItemOffOffline, -1) != 0 || IsStateItem(kItemOffline, -1) != 0))
            rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        m_ptrProperty->SetPropertyString(PIDX_CheckHealthText, healthText(kInternalName, rc, *ext), -1, 1);
        return rc;
    }
    if (level == kHealthExternal) {
        LONG station = m_io->GetSetting()->GetSelectedStation();
        if (station < 0 || station > 2) station = IsStateItem(kItemSlipAtTop, kIndexSlip) != 0 ? kIndexSlip : kIndexReceipt;
        const LONG rc = PrintHealthCheck(station, kHealthExternal, ext);
        m_ptrProperty->SetPropertyString(PIDX_CheckHealthText, healthText(kExternalName, rc, *ext), -1, 1);
        return rc;
    }
    {
        // The dialog's template is this module's.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CPtrCHInteractive dialog([this](LONG stationIndex, LONG* e) { return InteractiveCheck(stationIndex, e); });
        dialog.SetProperty(m_propertyHolder);
        dialog.DoModal();
    }
    *ext = m_ptrProperty->GetPropertyNumber(PIDX_ResultCodeExtended, -1, 1);
    const LONG rc = m_ptrProperty->GetPropertyNumber(PIDX_ResultCode, -1, 1);
    // A form the check left in the slip goes out; a slip still waiting for one stops waiting.
    LONG ignored = 0;
    if (GetPropertyNumber(printerkit::pid::CapSlpPresent) != 0) {
        if (IsStateItem(kItemSlipEmpty, kIndexSlip) == 0)
            BeginRemoval(0, &ignored);
        else if (IsStateItem(kItemSlipWaiting, kIndexSlip) != 0)
            EndInsertion(&ignored);
    }
    return rc;
}

// The slip is inserted for the check (the user confirms each try while the printer reports no
// form); at the other stations a form left in the slip is removed first.
LONG CPtrCommonCtl::InteractiveCheck(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_state) return notAvailable(ext);
    LONG ignored = 0;
    if (stationIndex == kIndexSlip) {
        for (;;) {
            if (m_state->CheckError(&ignored) != OPOS_SUCCESS) break;
            BeginInsertion(0, &ignored);
            const LONG rc = EndInsertion(ext);
            if (rc == OPOS_SUCCESS) break;
            if (m_ptrProperty->GetPropertyNumber(pid::StatusRequests, -1, 1) == 0) {
                if (!confirmed(kInsertSlip)) return fail(ext, OPOS_SUCCESS, 0);
                break;
            }
            if (rc == OPOS_E_ILLEGAL && *ext == OPOS_EX_WRONG_MODE && IsStateItem(kItemSlipEmpty, kIndexSlip) == 0)
                break;
            if (rc != OPOS_E_EXTENDED) return rc;
            if (*ext != OPOS_EPTR_SLP_EMPTY) return rc;
            if (!confirmed(kInsertSlip)) return rc;
        }
    } else if (GetPropertyNumber(printerkit::pid::CapSlpPresent) != 0 && m_state->CheckError(&ignored) == OPOS_SUCCESS) {
        // Only a printer with a slip is asked to give a form back.
        while (m_state->CheckError(&ignored) == OPOS_SUCCESS) {
            if (IsStateItem(kItemSlipEmpty, kIndexSlip) != 0) {
                if (IsStateItem(kItemSlipWaiting, kIndexSlip) != 0) {
                    EndInsertion(&ignored);
                    continue;
                }
                if (IsStateItem(kItemSlipAtTop, kIndexSlip) == 0) break;
            } else {
                BeginRemoval(0, &ignored);
            }
            if (!confirmed(kRemoveSlip)) return fail(ext, OPOS_SUCCESS, 0);
        }
    }
    *ext = 0;
    return PrintHealthCheck(stationIndex, kHealthInteractive, ext);
}

LONG CPtrCommonCtl::PrintHealthCheck(LONG stationIndex, LONG kind, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_io) return notAvailable(ext);
    std::string text = kind == kHealthExternal ? "External HCheck !!" : kind == kHealthInteractive ? "Interactive HCheck !!" : "";
    // The name the service object answers for DeviceName, else the store's.
    std::u16string deviceName;
    if (m_property) deviceName = m_property->GetPropertyString(PIDX_DeviceName);
    if (deviceName.empty()) deviceName = m_ptrProperty->GetPropertyString(PIDX_DeviceName, kWide, 1);
    if (deviceName.empty()) deviceName = plat::decode(CP_ACP, m_deviceName);
    const std::string name = plat::encode(CP_ACP, deviceName);
    text += "\nTALVO OPOS RXK\n";
    text += "ServiceObjectVersion = " +
        std::to_string(m_ptrProperty->GetPropertyNumber(PIDX_ServiceObjectVersion, kWide, 1));
    text += "\nDeviceName = " + name;
    text += "\x1b|2lF";
    // A validation slip ends its print with the name once more.
    if (stationIndex == kIndexSlip &&
        m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpFullslip, kIndexSlip, 1) == 0 &&
        m_ptrProperty->GetPropertyNumber(stid::Paper, kIndexSlip, 1) == kValidationForm)
        text += "DeviceName = " + name + "\n";
    printerkit::PTR_DATA_INFO record = printerkit::OutputRecord(stationIndex, 6, 801);
    CStringEx bytes(text.data(), static_cast<int>(text.size()));
    printerkit::PTR_STATS_INFO counts;
    if (m_text) {
        if (const LONG rc = BuildPrintData(text, record, bytes, ext); rc != OPOS_SUCCESS) return rc;
        counts = BuildCounters();
    }
    if (const LONG rc = m_io->OutputCommand(bytes, record, ext); rc != OPOS_SUCCESS) return rc;
    if (m_text) CountPrintedStatistics(stationIndex, counts);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
