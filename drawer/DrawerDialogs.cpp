#include "drawer/DrawerDialogs.h"

#include "drawer/CSoDrawerCtl.h"
#include "drawer/DrawerTiming.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/Resources.h"
#include "posshared/CheckHealthDialog.h"

namespace drawer {

using namespace plat::opos;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

constexpr int kPulseDigits = 3;

plat::ui::DialogTemplate checkHealthTemplate()
{
    return posshared::checkHealthDialogTemplate(IDD_CHECKHEALTH_INTERACTIVE, u"Cash Drawer   Check Health Interactive",
                                                u"Please push the [Start] button to run the CheckHealth Method");
}

plat::ui::DialogTemplate settingsTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_DRAWER_SETTINGS;
    t.caption = u"Cash Drawer Settings";
    t.fontName = u"MS Sans Serif";
    t.pointSize = 9;
    t.cx = 162;
    t.cy = 95;
    t.items = {
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 104, 8, 50, 14, BS_DEFPUSHBUTTON},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 104, 23, 50, 14},
        DialogItem{IDC_STATIC, ControlKind::Static, u"Pulse &Time (ms):", 4, 16, 68, 14, SS_RIGHT},
        DialogItem{IDC_PULSE_TIME, ControlKind::Edit, u"", 72, 16, 28, 14, ES_NUMBER},
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Open Status Phase", 6, 42, 81, 27},
        DialogItem{IDC_PHASE_HIGH, ControlKind::RadioButton, u"&High", 13, 53, 29, 10},
        DialogItem{IDC_PHASE_LOW, ControlKind::RadioButton, u"&Low", 50, 53, 27, 10},
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Connector Pin", 90, 42, 64, 27},
        DialogItem{IDC_PIN_2, ControlKind::RadioButton, u"&2", 95, 54, 20, 10},
        DialogItem{IDC_PIN_5, ControlKind::RadioButton, u"&5", 123, 54, 19, 10},
        DialogItem{IDC_UNIQUE_STATUS, ControlKind::CheckBox, u"Unique &Status Device", 31, 72, 97, 14},
    };
    return t;
}

const plat::ui::ResourceRegistration
    kResources(plat::ui::thisModule(), {checkHealthTemplate(), settingsTemplate()},
               {{1, u"1014001"}, {2, u"TALVO Cash Drawer OPOS Service Object, Version 1.14.001"}});

void enable(CWnd& dialog, int id, BOOL on)
{
    if (CWnd* w = dialog.GetDlgItem(id)) w->EnableWindow(on);
}

}   // namespace

// ---- check health

CCheckHealthInteractive::CCheckHealthInteractive(CSoDrawerCtl* service, CCommonProperty* property)
    : CDialog(IDD_CHECKHEALTH_INTERACTIVE), m_service(service), m_property(property)
{
    m_service->StoreResult(OPOS_E_ILLEGAL, 0);
}

BOOL CCheckHealthInteractive::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_service->StoreResult(OPOS_SUCCESS, 0);
    m_property->SetString(PIDX_CheckHealthText, u"Interactive HCheck:Canceled");
    return TRUE;
}

void CCheckHealthInteractive::OnOK()
{
    m_property->SetString(PIDX_CheckHealthText, u"Interactive HCheck:Complete");
    m_service->OpenDrawer();
}

LONG CSoDrawerCtl::InternalCheckHealth()
{
    LONG result = OPOS_E_ILLEGAL, ext = 0;
    if (m_port.ClaimPort(ext, ClaimWait::Yes, timing::kPortReleaseMs, ClaimPrepare::Yes) == PortClaim::Held) {
        result = m_state->CheckError(&ext);
        if (!m_settings.m_extendedResultInfo) ext = 0;
        if (result == OPOS_SUCCESS) {
            LONG ignored = 0;
            m_state->CheckCondition(m_state->IsOfflineExecution() ? 1002 : 10, &ignored);
            result = m_state->CheckCondition(10, &ext);
            if (!m_settings.m_extendedResultInfo) ext = 0;
            LONG statusExt = 0;
            if (result == OPOS_SUCCESS && m_port.RequestStatus(statusExt) != 1) result = OPOS_E_ILLEGAL;
        }
    }
    m_property->SetString(PIDX_CheckHealthText, u"Internal HCheck:Complete");
    if (result == OPOS_E_ILLEGAL) result = OPOS_E_FAILURE;
    result = m_port.MapOfflineResult(result, ext);
    StoreResult(result, ext);
    return result;
}

LONG CSoDrawerCtl::ExternalCheckHealth()
{
    LONG r = OpenDrawer();
    m_property->SetString(PIDX_CheckHealthText, u"External HCheck:Complete");
    if (m_property->GetNumber(PIDX_ResultCode) == OPOS_E_ILLEGAL) {
        StoreResult(OPOS_E_FAILURE, m_property->GetNumber(PIDX_ResultCodeExtended));
        return OPOS_E_FAILURE;
    }
    return r;
}

LONG CSoDrawerCtl::InteractiveCheckHealth()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CCheckHealthInteractive dialog(this, m_property);
    dialog.DoModal();
    if (m_property->GetNumber(PIDX_ResultCode) == OPOS_E_ILLEGAL)
        StoreResult(OPOS_E_FAILURE, m_property->GetNumber(PIDX_ResultCodeExtended));
    return m_property->GetNumber(PIDX_ResultCode);
}

LONG CSoDrawerCtl::ShowSettingsDialog(LONG& extended)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDrawerSettings dialog(&m_settings);
    dialog.DoModal();
    // The record stays as it was when the key cannot be read back.
    CDrawerSettingValues reloaded = m_settings;
    const bool reloadedOk = reloaded.Load(DeviceKeyText()) != 0;
    if (reloadedOk) m_settings = reloaded;
    if (dialog.SaveFailed() || !reloadedOk) {
        extended = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_FAILURE;
    }
    extended = 0;
    return OPOS_SUCCESS;
}

// ---- settings

CDrawerSettings::CDrawerSettings(CDrawerSettingValues* settings)
    : CDialog(IDD_DRAWER_SETTINGS), m_settings(settings)
{
    onCommand(IDC_PULSE_TIME, EN_KILLFOCUS, [this] { OnKillFocusPulseTime(); });
    onCommand(IDC_PHASE_HIGH, [this] { OnHigh(); });
    onCommand(IDC_PHASE_LOW, [this] { OnLow(); });
    onCommand(IDC_PIN_2, [this] { OnPin2(); });
    onCommand(IDC_PIN_5, [this] { OnPin5(); });
    onCommand(IDC_UNIQUE_STATUS, [this] { OnUniqueStatus(); });
}

BOOL CDrawerSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemInt(IDC_PULSE_TIME, static_cast<UINT>(m_settings->m_pulseOnTime), FALSE);
    ::SendMessageW(::GetDlgItem(m_hWnd, IDC_PULSE_TIME), EM_SETLIMITTEXT, kPulseDigits, 0);
    if (m_settings->m_statusBit == 0) {
        enable(*this, IDC_PHASE_HIGH, FALSE);
        enable(*this, IDC_PHASE_LOW, FALSE);
    } else if (m_settings->m_openPhase == 1) {
        OnHigh();
    } else {
        OnLow();
    }
    if (m_settings->m_dualDevice) {
        CheckDlgButton(IDC_PIN_2, BST_CHECKED);
        CheckDlgButton(IDC_PIN_5, BST_UNCHECKED);
        enable(*this, IDC_PIN_2, FALSE);
        enable(*this, IDC_PIN_5, FALSE);
    } else if (m_settings->m_connectorPin == 5) {
        OnPin5();
    } else {
        OnPin2();
    }
    CheckDlgButton(IDC_UNIQUE_STATUS, m_settings->m_uniqueStatus ? BST_CHECKED : BST_UNCHECKED);
    // Probing changes the record (the drawer input too); it is put back, then set from the box.
    const LONG kept = m_settings->m_uniqueStatus, keptDrawerB = m_settings->m_drawerB;
    if (m_settings->SetUniqueStatus(1) == 0 || m_settings->SetUniqueStatus(0) == 1)
        enable(*this, IDC_UNIQUE_STATUS, FALSE);
    m_settings->m_uniqueStatus = kept;
    m_settings->m_drawerB = keptDrawerB;
    m_settings->SetUniqueStatus(IsDlgButtonChecked(IDC_UNIQUE_STATUS) == BST_CHECKED ? 1 : 0);
    return TRUE;
}

void CDrawerSettings::OnKillFocusPulseTime()
{
    BOOL ok = FALSE;
    UINT typed = GetDlgItemInt(IDC_PULSE_TIME, &ok, FALSE);
    m_settings->SetPulseTime(ok ? static_cast<LONG>(typed) : 0);
    SetDlgItemInt(IDC_PULSE_TIME, static_cast<UINT>(m_settings->m_pulseOnTime), FALSE);
}

void CDrawerSettings::OnHigh()
{
    CheckDlgButton(IDC_PHASE_HIGH, BST_CHECKED);
    CheckDlgButton(IDC_PHASE_LOW, BST_UNCHECKED);
    m_settings->SetOpenPhase(1);
}

void CDrawerSettings::OnLow()
{
    CheckDlgButton(IDC_PHASE_LOW, BST_CHECKED);
    CheckDlgButton(IDC_PHASE_HIGH, BST_UNCHECKED);
    m_settings->SetOpenPhase(0);
}

void CDrawerSettings::OnPin2()
{
    CheckDlgButton(IDC_PIN_2, BST_CHECKED);
    CheckDlgButton(IDC_PIN_5, BST_UNCHECKED);
    m_settings->SetConnectorPin(2);
}

void CDrawerSettings::OnPin5()
{
    CheckDlgButton(IDC_PIN_5, BST_CHECKED);
    CheckDlgButton(IDC_PIN_2, BST_UNCHECKED);
    m_settings->SetConnectorPin(5);
}

void CDrawerSettings::OnUniqueStatus()
{
    m_settings->SetUniqueStatus(IsDlgButtonChecked(IDC_UNIQUE_STATUS) == BST_CHECKED ? 1 : 0);
}

void CDrawerSettings::OnOK()
{
    OnKillFocusPulseTime();
    if (m_settings->Save()) {
        EndDialog(IDOK);
    } else {
        m_saveFailed = true;
        EndDialog(IDCANCEL);
    }
}

}   // namespace drawer
