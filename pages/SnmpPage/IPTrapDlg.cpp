/*
 * Edits one SNMP trap entry in a modal dialog. Opening copies the entry into the controls, and a
 * single rule, run at the end of set-up and again at each change of the check box or address,
 * decides which fields and whether OK are available. The entry is written only when OK is
 * accepted, so cancelling leaves it as it was.
 */
#include "pages/SnmpPage/IPTrapDlg.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"

#include <string>

namespace snmppage {

plat::ui::DialogTemplate TrapTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_IP_TRAP;
    t.caption = u"IP Trap";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 220;
    t.cy = 110;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // UDS_SETBUDDYINT makes the spin write its position into the port edit, and UDS_NOTHOUSANDS
    // keeps 65535 from appearing with a separator in that digits-only field.
    t.items = {
        DialogItem{IDC_TRAP_ENABLE, ControlKind::CheckBox, u"Enable", 9, 9, 200, 10, WS_TABSTOP},
        DialogItem{IDC_TRAP_ADDRESS_LABEL, ControlKind::Static, u"IP Address", 20, 28, 70, 8},
        DialogItem{IDC_TRAP_ADDRESS, ControlKind::IpAddress, u"", 95, 26, 100, 12, WS_TABSTOP},
        DialogItem{IDC_TRAP_COMMUNITY_LABEL, ControlKind::Static, u"Community", 20, 46, 70, 8},
        DialogItem{IDC_TRAP_COMMUNITY, ControlKind::Edit, u"", 95, 44, 115, 12,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDC_TRAP_PORT_LABEL, ControlKind::Static, u"Port", 20, 64, 70, 8},
        DialogItem{IDC_TRAP_PORT, ControlKind::Edit, u"", 95, 62, 50, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER},
        DialogItem{IDC_TRAP_PORT_SPIN, ControlKind::UpDown, u"", 145, 62, 10, 12,
                   UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 50, 86, 55, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 115, 86, 55, 16, WS_TABSTOP},
    };
    return t;
}

// The lookup returns 0 when it finds the text; otherwise the English name is used, so number 2
// gives "IP Trap 2". Widening char by char is enough for decimal digits, which are ASCII.
std::u16string TrapTitle(const CLangResMgr& texts, int number)
{
    std::u16string name;
    if (LookupLangText(texts.m_mapStr, kTrapNameText, &name) != 0) name = u"IP Trap";
    const std::string n = std::to_string(number);
    return name + u" " + std::u16string(n.begin(), n.end());
}

}   // namespace snmppage

using namespace snmppage;

CIPTrapDlg::CIPTrapDlg(SnmpTrapEntry& entry, const CLangResMgr& texts, CWnd* parent)
    : CDialog(TrapTemplate(), parent), m_entry(entry), m_texts(texts)
{
    onCommand(IDC_TRAP_ENABLE, [this] { ApplyEnableRule(); });
    onCommand(IDC_TRAP_ADDRESS, EN_CHANGE, [this] { ApplyEnableRule(); });
}

CIPTrapDlg::~CIPTrapDlg() = default;

BOOL CIPTrapDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_address.SubclassDlgItem(IDC_TRAP_ADDRESS, this);
    m_community.SubclassDlgItem(IDC_TRAP_COMMUNITY, this);
    m_port.SubclassDlgItem(IDC_TRAP_PORT, this);
    m_community.SetInputFlags(kExEditPrintable | kExEditCtrlA | kExEditCtrlC | kExEditCtrlX | kExEditCtrlV);
    m_community.SetLengthLimit(0, 32);
    m_port.SetInputFlags(kExEditDigitsOnly);
    m_port.SetRange(0, 65535);
    ApplyCaptions(m_texts, m_hWnd);
    const std::u16string title = TrapTitle(m_texts, m_entry.number);
    SetWindowText(title.c_str());
    std::u16string format;
    // The check box caption is built around the same title as the window's; without a format text
    // it keeps the caption it already has.
    if (LookupLangText(m_texts.m_mapStr, kTrapEnableFormat, &format) == 0)
        SetDlgItemText(IDC_TRAP_ENABLE, FormatLangText(format, title).c_str());
    // Only the value 1 counts as enabled; any other shows as unchecked and is stored as 0 on OK.
    CheckDlgButton(IDC_TRAP_ENABLE, m_entry.enabled == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_entry.address.empty())
        m_address.ClearAddress();
    else
        m_address.SetWindowText(pagekit::Utf8ToWide(m_entry.address).c_str());
    if (CWnd* spin = GetDlgItem(IDC_TRAP_PORT_SPIN)) {
        ::SendMessageW(spin->m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_port.m_hWnd), 0);
        ::SendMessageW(spin->m_hWnd, UDM_SETRANGE32, 0, 65535);
        ::SendMessageW(spin->m_hWnd, UDM_SETPOS32, 0, m_entry.port < 0 ? 0 : m_entry.port);
    }
    m_community.SetWindowText(pagekit::Utf8ToWide(m_entry.community).c_str());
    // Runs last because it reads the check box and the address filled in above.
    ApplyEnableRule();
    return TRUE;
}

void CIPTrapDlg::ApplyEnableRule()
{
    const bool on = IsDlgButtonChecked(IDC_TRAP_ENABLE) == BST_CHECKED;
    for (int id : {IDC_TRAP_ADDRESS_LABEL, IDC_TRAP_ADDRESS, IDC_TRAP_COMMUNITY_LABEL, IDC_TRAP_COMMUNITY,
                   IDC_TRAP_PORT_LABEL, IDC_TRAP_PORT, IDC_TRAP_PORT_SPIN})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
    // A disabled trap can be accepted whatever its address holds; an enabled one needs a valid
    // address.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!on || m_address.IsInputValid());
}

// All fields are stored even when the trap is disabled, so its address, community and port are
// kept for later.
void CIPTrapDlg::OnOK()
{
    m_entry.enabled = IsDlgButtonChecked(IDC_TRAP_ENABLE) == BST_CHECKED ? 1 : 0;
    CString text;
    m_address.GetWindowText(text);
    m_entry.address = m_address.IsBlank() ? "0.0.0.0" : pagekit::WideToUtf8(std::u16string(text));
    m_community.GetWindowText(text);
    std::u16string community(text);
    m_entry.community = pagekit::WideToUtf8(community);
    // Overwrites this local copy once it has been converted. The size is in bytes, two per UTF-16
    // unit, so 6 units make 12 bytes.
    plat::crypto::wipe(community.data(), community.size() * sizeof(char16_t));
    if (CWnd* spin = GetDlgItem(IDC_TRAP_PORT_SPIN))
        m_entry.port = static_cast<int>(::SendMessageW(spin->m_hWnd, UDM_GETPOS32, 0, 0));
    EndDialog(IDOK);
}
