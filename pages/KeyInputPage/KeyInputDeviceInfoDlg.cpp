#include "pages/KeyInputPage/KeyInputDeviceInfoDlg.h"

#include "pages/KeyInputPage/DeviceControlScriptManager.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"

#include "platform/window/Window.h"

#include <algorithm>

using namespace keyinput;

namespace keyinput {

plat::ui::DialogTemplate InfoTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_KI_DEVICE_INFO;
    t.caption = u"Key-Input Device";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 342;
    t.cy = 174;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.items = {
        DialogItem{IDC_KII_INFO_LABEL, ControlKind::Static, u"Device information", 6, 6, 200, 8},
        DialogItem{IDC_KII_DEVICE, ControlKind::ListView, u"", 6, 17, 330, 42,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_KII_ID_LABEL, ControlKind::Static, u"Device ID", 9, 71, 100, 8},
        DialogItem{IDC_KII_ID, ControlKind::Edit, u"", 120, 68, 150, 14,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDC_KII_TYPE_LABEL, ControlKind::Static, u"Device type", 9, 90, 100, 8},
        DialogItem{IDC_KII_TYPE, ControlKind::ComboBox, u"", 120, 87, 150, 60,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        DialogItem{IDC_KII_SCRIPT_LABEL, ControlKind::Static, u"Control script", 9, 109, 100, 8},
        DialogItem{IDC_KII_SCRIPT, ControlKind::ComboBox, u"", 120, 106, 150, 60,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 69, 144, 90, 21, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 180, 144, 90, 21, WS_TABSTOP},
    };
    return t;
}

}   // namespace keyinput

CKeyInputDeviceInfoDlg::CKeyInputDeviceInfoDlg(CWnd* parent) : CDialog(InfoTemplate(), parent)
{
    onCommand(IDC_KII_ID, EN_CHANGE, [this] { OnDeviceIdChange(); });
    onCommand(IDC_KII_TYPE, CBN_SELCHANGE, [this] { OnDeviceTypeChange(); });
    onCommand(IDC_KII_SCRIPT, CBN_SELCHANGE, [this] { OnControlScriptChange(); });
}

CKeyInputDeviceInfoDlg::~CKeyInputDeviceInfoDlg() = default;

void CKeyInputDeviceInfoDlg::Setup(IDeviceInfoManager* info, const std::u16string& langFolder, int langId,
                                   const std::vector<KeyInputDeviceEntry>* pageEntries)
{
    m_pInfo = info;
    m_ids.SetReader(info);
    m_pPageEntries = pageEntries;
    if (m_texts.Open(langFolder, langId, 0x409) != -1) m_texts.LoadSection(kInfoSection);
}

void CKeyInputDeviceInfoDlg::SetEntry(const KeyInputDeviceEntry& entry)
{
    KeyInputDeviceEntry e = entry;
    e.state = kAddedOrEdited;
    m_entries = {e};
}

void CKeyInputDeviceInfoDlg::GetEditedDevices(std::vector<KeyInputDeviceEntry>& out) const
{
    out.clear();
    for (const KeyInputDeviceEntry& e : m_entries)
        if (e.state == kAddedOrEdited) out.push_back(e);
}

bool CKeyInputDeviceInfoDlg::HasEditedEntry() const
{
    for (const KeyInputDeviceEntry& e : m_entries)
        if (e.state == kAddedOrEdited) return true;
    return false;
}

KeyInputDeviceEntry* CKeyInputDeviceInfoDlg::SelectedEntry()
{
    return m_selected >= 0 && static_cast<size_t>(m_selected) < m_entries.size()
        ? &m_entries[static_cast<size_t>(m_selected)]
        : nullptr;
}

BOOL CKeyInputDeviceInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_KII_DEVICE, this);
    m_id.SubclassDlgItem(IDC_KII_ID, this);
    m_id.SetLengthLimit(-1, netpages::kDeviceIdMaxLength);
    m_type.SubclassDlgItem(IDC_KII_TYPE, this);
    m_script.SubclassDlgItem(IDC_KII_SCRIPT, this);
    ApplyCaptions(m_texts, m_hWnd);
    SetListColumns(m_texts, m_hWnd);
    FillComboBoxes(m_texts, m_hWnd);
    std::u16string title;
    if (LookupLangText(m_texts.m_mapStr, kTitleText, &title) && !title.empty()) SetWindowText(title.c_str());
    FillScriptChoices();
    FillDeviceList();
    std::string multiple;
    if (pagekit::GetDeviceJsonText(m_pInfo, kMultipleKey, multiple) == pagekit::util::Ok &&
        multiple == kSingleDevice)
        m_id.EnableWindow(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(HasEditedEntry());
    return TRUE;
}

void CKeyInputDeviceInfoDlg::FillScriptChoices()
{
    m_choices.clear();
    if (m_type.m_hWnd) m_type.ResetContent();
    CDeviceControlScriptManager scripts;
    scripts.SetDeviceInfoManager(m_pInfo);
    scripts.Load();
    for (size_t i = 0; i < std::size(kDeviceTypes); ++i) {
        std::vector<DeviceControlScriptEntry> found;
        scripts.GetScripts({kDeviceGroup, kDeviceTypes[i], &found});
        if (found.empty()) continue;
        std::vector<std::u16string> names;
        for (const DeviceControlScriptEntry& s : found) names.push_back(pagekit::Utf8ToWide(s.fileName));
        m_choices.push_back(std::move(names));
        std::u16string text;
        LookupLangText(m_texts.m_mapStr, kFirstTypeText + static_cast<int>(i), &text);
        if (m_type.m_hWnd) m_type.AddString(text.c_str());
    }
}

void CKeyInputDeviceInfoDlg::FillDeviceList()
{
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const KeyInputDeviceEntry& e = m_entries[i];
        const int row = m_list.InsertItem(static_cast<int>(i), e.deviceId.c_str());
        m_list.SetItemText(row, 1, e.vendorName.c_str());
        m_list.SetItemText(row, 2, e.productName.c_str());
        m_list.SetItemText(row, 3, (u"0x" + e.vendorNumber + u" & 0x" + e.productNumber).c_str());
        m_list.SetItemText(row, 4, e.interfaceNumber.c_str());
        m_list.SetItemText(row, 5, e.controlScript.c_str());
    }
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetFocus();
    if (!m_entries.empty()) {
        m_selected = 0;
        ShowSelectedDevice();
    } else {
        m_selected = -1;
        for (CWnd* c :
             {static_cast<CWnd*>(&m_id), static_cast<CWnd*>(&m_type), static_cast<CWnd*>(&m_script)})
            c->EnableWindow(FALSE);
    }
}

void CKeyInputDeviceInfoDlg::ShowSelectedDevice()
{
    KeyInputDeviceEntry* e = SelectedEntry();
    if (!e) return;
    for (CWnd* c : {static_cast<CWnd*>(&m_id), static_cast<CWnd*>(&m_type), static_cast<CWnd*>(&m_script)})
        c->EnableWindow(TRUE);
    const std::u16string script = e->controlScript;   // the ID's change notice must not touch it
    m_id.SetWindowText(e->deviceId.c_str());
    OnDeviceIdChange();
    SelectScriptOf(script);
}

void CKeyInputDeviceInfoDlg::SelectScriptOf(const std::u16string& fileName)
{
    // Without any type that holds scripts both lists stay empty and the entry keeps its script.
    if (m_choices.empty()) return;
    int type = 0, script = 0;
    for (size_t i = 0; i < m_choices.size(); ++i) {
        const auto& names = m_choices[i];
        const auto found = std::find(names.begin(), names.end(), fileName);
        if (found != names.end()) {
            type = static_cast<int>(i);
            script = static_cast<int>(found - names.begin());
            break;
        }
    }
    m_type.SetCurSel(type);
    OnDeviceTypeChange();
    m_script.SetCurSel(script);
    OnControlScriptChange();
}

void CKeyInputDeviceInfoDlg::OnDeviceTypeChange()
{
    if (!m_script.m_hWnd) return;
    m_script.ResetContent();
    if (m_choices.empty()) return;
    const int type = m_type.GetCurSel();
    const auto& names =
        m_choices[type >= 0 && static_cast<size_t>(type) < m_choices.size() ? static_cast<size_t>(type) : 0];
    for (const std::u16string& name : names) m_script.AddString(name.c_str());
    m_script.SetCurSel(0);
    OnControlScriptChange();
}

void CKeyInputDeviceInfoDlg::OnControlScriptChange()
{
    KeyInputDeviceEntry* e = SelectedEntry();
    const int item = m_script.m_hWnd ? m_script.GetCurSel() : -1;
    if (!e || item < 0) return;
    CString text;
    m_script.GetLBText(item, text);
    e->controlScript = std::u16string(text);
    m_list.SetItemText(m_selected, 5, e->controlScript.c_str());
}

void CKeyInputDeviceInfoDlg::OnDeviceIdChange()
{
    KeyInputDeviceEntry* e = SelectedEntry();
    if (!e || !m_id.m_hWnd) return;
    e->deviceId = plat::win::windowText(m_id.m_hWnd);
    m_list.SetItemText(m_selected, 0, e->deviceId.c_str());
    if (e->state != kAddedOrEdited) return;
    std::vector<std::string> extra;
    if (m_pPageEntries)
        for (const KeyInputDeviceEntry& other : *m_pPageEntries)
            if (!other.deviceId.empty()) extra.push_back(pagekit::WideToUtf8(other.deviceId));
    const bool acceptable = m_id.IsInputValid() &&
        m_ids.IsUniqueId(netpages::kKeyInputSelection, pagekit::WideToUtf8(e->deviceId), &extra);
    UpdateOkButton(acceptable);
}

void CKeyInputDeviceInfoDlg::UpdateOkButton(bool acceptable)
{
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(acceptable && HasEditedEntry());
}
