#include "utility/addport/PortSettings.h"

#include "pagekit/LangBinding.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "utility/dialogs/BusyDialogs.h"
#include "utility/include/IAppInfo.h"
#include "pagekit/workstation/ToolPath.h"
#include "utility/include/IPortLibrary.h"

#include <cstring>

namespace addport {

namespace {

std::u16string fieldText(const WCHAR* field)
{
    size_t n = 0;
    while (n < QVC_TEXT && field[n]) ++n;
    return std::u16string(field, n);
}

void setField(WCHAR* field, std::u16string_view text)
{
    std::memset(field, 0, QVC_TEXT * sizeof(WCHAR));
    std::memcpy(field, text.data(), std::min(text.size(), QVC_TEXT - 1) * sizeof(WCHAR));
}

// The serial parameters: combo, "AppInfo.ini" key, and the record field its choice goes to.
struct SerialParameter {
    int combo;
    const char16_t* key;
    INT PortEntry::*field;
};
constexpr SerialParameter kSerialParameters[] = {
    {IDC_BAUD_RATE, u"Baudrate", &PortEntry::nBaudRate},
    {IDC_PARITY, u"Parity", &PortEntry::nParity},
    {IDC_DATA_BITS, u"DataBit", &PortEntry::nDataBits},
    {IDC_STOP_BITS, u"StopBit", &PortEntry::nStopBits},
    {IDC_FLOW_CONTROL, u"FlowControl", &PortEntry::nFlowControl},
};
constexpr int kLabelOffset = IDC_BAUD_RATE - IDC_LABEL_BAUD_RATE;

std::vector<std::u16string> splitList(const std::u16string& text)
{
    std::vector<std::u16string> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(u',', at);
        if (end == std::u16string::npos) end = text.size();
        std::u16string item = text.substr(at, end - at);
        while (!item.empty() && item.front() == u' ') item.erase(item.begin());
        while (!item.empty() && item.back() == u' ') item.pop_back();
        if (!item.empty()) out.push_back(item);
        at = end + 1;
    }
    return out;
}

// A decimal number of a list; false for anything else.
bool decimal(const std::u16string& text, int& out)
{
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}

void showItem(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id)) ShowWindow(item, on ? SW_SHOW : SW_HIDE);
}

}   // namespace

}   // namespace addport

using namespace addport;

// ---- the base page

CPortSettingsBase::CPortSettingsBase(UINT templateId, const char16_t* kindText, int titleId,
                                     const char16_t* defaultTitle)
    : CDialog(templateId, nullptr), m_kindText(kindText ? kindText : u""), m_titleId(titleId),
      m_defaultTitle(defaultTitle)
{
    RegisterPortPages();
    onCommand(IDC_TOOL_BUTTON, [this] { OnToolButton(); });
}

bool CPortSettingsBase::CreatePage(CWnd* parent, int x, int y)
{
    if (!parent || !parent->m_hWnd || !createFromTemplate(parent->m_hWnd, true, m_nIDTemplate)) return false;
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    ::MoveWindow(m_hWnd, x, y, r.right - r.left, r.bottom - r.top, TRUE);
    return true;
}

std::u16string CPortSettingsBase::Str(int id) const
{
    std::u16string text;
    if (!m_pLang || LookupLangText(m_pLang->m_mapStr, id, &text) != 0) text.clear();
    return text;
}

std::u16string CPortSettingsBase::GetTitle() const
{
    std::u16string title = Str(m_titleId);
    return title.empty() ? m_defaultTitle : title;
}

std::u16string CPortSettingsBase::ReadAppInfo(const char16_t* section, const char16_t* key) const
{
    char16_t buffer[512] = {};
    if (!m_pAppInfo || !m_pAppInfo->ReadString(section, key, buffer, 512)) return {};
    return buffer;
}

BOOL CPortSettingsBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pLang) ApplyCaptions(*m_pLang, m_hWnd);
    if (m_nComboId) onCommand(static_cast<UINT>(m_nComboId), CBN_SELCHANGE, [this] { OnPortSelChange(); });
    if (m_nComboId) Search();
    return TRUE;
}

void CPortSettingsBase::OnOK()
{
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_PORTPAGE_OK);
}

void CPortSettingsBase::GetSelectedPort(PortEntry* record)
{
    if (!record) return;
    std::memset(record, 0, sizeof(PortEntry));
    if (m_nSelection >= 0 && static_cast<size_t>(m_nSelection) < m_ports.size())
        std::memcpy(record, &m_ports[static_cast<size_t>(m_nSelection)], sizeof(PortEntry));
}

void CPortSettingsBase::Show(int showCommand)
{
    if (m_hWnd) ShowWindow(showCommand);
}

bool CPortSettingsBase::EnumeratePorts()
{
    std::vector<PortEntry> buffer = std::move(m_ports);
    m_ports.clear();
    if (!m_pPortLib || !m_pPortLib->IsLoaded()) return false;
    auto call = [&](DWORD& needed) {
        std::vector<PortEntry*> pointers;
        for (PortEntry& r : buffer) pointers.push_back(&r);
        return m_pPortLib->EnumDevPort(m_kindText.c_str(),
                                pointers.empty() ? nullptr : pointers.data(),
                                static_cast<DWORD>(buffer.size()), &needed);
    };
    DWORD needed = 0;
    DWORD result = call(needed);
    if (needed > buffer.size()) {
        buffer.resize(needed);
        for (size_t i = 0; i < buffer.size(); ++i) std::memset(&buffer[i], 0, sizeof(PortEntry));
        result = call(needed);
    }
    if (needed < buffer.size()) buffer.resize(needed);
    if (result != 0) return false;
    m_ports = std::move(buffer);
    return true;
}

bool CPortSettingsBase::Search()
{
    EnumeratePorts();
    m_nSelection = -1;
    FillPortCombo(m_prefix);
    return HasPorts();
}

void CPortSettingsBase::FillPortCombo(const std::u16string& prefix)
{
    if (!m_hWnd || !m_nComboId) return;
    SendDlgItemMessage(m_nComboId, CB_RESETCONTENT);
    for (const PortEntry& port : m_ports) {
        const std::u16string text = prefix + fieldText(port.szPortName);
        SendDlgItemMessage(m_nComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendDlgItemMessage(m_nComboId, CB_SETCURSEL, 0);
    OnPortSelChange();
}

void CPortSettingsBase::OnPortSelChange()
{
    if (!m_hWnd || !m_nComboId) return;
    if (SendDlgItemMessage(m_nComboId, CB_GETCOUNT) > 0)
        m_nSelection = static_cast<int>(SendDlgItemMessage(m_nComboId, CB_GETCURSEL));
}

void CPortSettingsBase::RunTool(const std::string& path, const char16_t* argument)
{
    if (path.empty()) return;
    auto format = [argument](const std::u16string& f) {
        const size_t at = f.find(u"%s");
        return at == std::u16string::npos ? f : f.substr(0, at) + argument + f.substr(at + 2);
    };
    CWaiteDlg wait(this);
    wait.m_strCaption = format(Str(100)).c_str();
    wait.m_strMessage = format(Str(101)).c_str();
    wait.SetProgramPath(plat::toUtf16(path).c_str());
    wait.DoModal();
}

// ---- the virtual-port tool of the serial and parallel pages

BOOL CPortSettingsRQN::OnInitDialog()
{
    m_toolPath.clear();
    if (auto text = plat::regGetString(HKEY_LOCAL_MACHINE, kVirtualPortToolKey, u"Path"))
        m_toolPath = portutil::TrustedToolFromRegistryText(*text);
    CPortSettingsBase::OnInitDialog();
    if (CWnd* button = GetDlgItem(IDC_TOOL_BUTTON)) button->EnableWindow(!m_toolPath.empty());
    return TRUE;
}

void CPortSettingsRQN::OnToolButton() { RunTool(m_toolPath, u"Rudo Vurudezere Zida"); }

// ---- serial

CPortSettingsCOM::CPortSettingsCOM() : CPortSettingsRQN(IDD_PORT_SERIAL, u"SERIAL", 1, u"Serial")
{
    m_nComboId = IDC_SERIAL_PORT;
}

BOOL CPortSettingsCOM::OnInitDialog()
{
    CPortSettingsRQN::OnInitDialog();
    FillParameterCombos();
    return TRUE;
}

void CPortSettingsCOM::FillParameterCombos()
{
    for (const SerialParameter& p : kSerialParameters) {
        const int label = p.combo - kLabelOffset;
        const std::vector<std::u16string> values = splitList(ReadAppInfo(u"Port_COM", p.key));
        SendDlgItemMessage(p.combo, CB_RESETCONTENT);
        if (values.empty()) {
            showItem(m_hWnd, p.combo, false);
            showItem(m_hWnd, label, false);
            continue;
        }
        const std::u16string fallback =
            ReadAppInfo(u"Port_COM", (std::u16string(p.key) + u"Default").c_str());
        int selected = 0;
        for (const std::u16string& value : values) {
            int number = 0;
            if (!decimal(value, number)) continue;
            std::u16string text = m_pLang ? m_pLang->GetComboText(label, number) : std::u16string();
            if (text.empty()) text = value;
            const int at = static_cast<int>(
                SendDlgItemMessage(p.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
            SendDlgItemMessage(p.combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(number));
            if (value == fallback) selected = at;
        }
        SendDlgItemMessage(p.combo, CB_SETCURSEL, static_cast<WPARAM>(selected));
        showItem(m_hWnd, p.combo, true);
        showItem(m_hWnd, label, true);
    }
}

void CPortSettingsCOM::GetSelectedPort(PortEntry* record)
{
    CPortSettingsBase::GetSelectedPort(record);
    if (!record || !m_hWnd) return;
    for (const SerialParameter& p : kSerialParameters) {
        HWND combo = ::GetDlgItem(m_hWnd, p.combo);
        // A combo the configuration hid gives nothing (the page itself may be hidden).
        if (!combo || !(::GetWindowLongPtrW(combo, GWL_STYLE) & WS_VISIBLE)) continue;
        const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (at < 0) continue;
        record->*p.field =
            static_cast<INT>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    }
}

// ---- parallel and USB

CPortSettingsParallel::CPortSettingsParallel() : CPortSettingsRQN(IDD_PORT_PARALLEL, u"LPT", 2, u"Parallel")
{
    m_nComboId = IDC_PARALLEL_PORT;
}

CPortSettingsUSB::CPortSettingsUSB() : CPortSettingsBase(IDD_PORT_USB, u"USB", 3, u"USB")
{
    m_nComboId = IDC_USB_PORT;
    m_prefix = u"USB-";
}

// ---- Bluetooth

CPortSettingsBluetooth::CPortSettingsBluetooth()
    : CPortSettingsBase(IDD_PORT_BLUETOOTH, u"BT", 5, u"Bluetooth")
{
    m_nComboId = IDC_BT_PORT;
    onCommand(IDC_BT_PAIR_TOOL, [this] { OnToolButton(); });
}

BOOL CPortSettingsBluetooth::OnInitDialog()
{
    const std::string tool = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), kBtPairTool);
    m_toolPath = portutil::IsTrustedToolPath(tool) ? tool : std::string();
    CPortSettingsBase::OnInitDialog();
    if (CWnd* button = GetDlgItem(IDC_BT_PAIR_TOOL)) button->EnableWindow(!m_toolPath.empty());
    return TRUE;
}

void CPortSettingsBluetooth::GetSelectedPort(PortEntry* record)
{
    CPortSettingsBase::GetSelectedPort(record);
    if (record) setField(record->szInterface, u"BT");
}

bool CPortSettingsBluetooth::Search()
{
    const bool found = CPortSettingsBase::Search();
    // The port the pairing tool made stays chosen across the search its end asks for.
    if (!m_pairedPort.empty()) {
        const LRESULT at = SendDlgItemMessage(IDC_BT_PORT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(m_pairedPort.c_str()));
        if (at >= 0) {
            SendDlgItemMessage(IDC_BT_PORT, CB_SETCURSEL, static_cast<WPARAM>(at));
            OnPortSelChange();
        }
    }
    return found;
}

void CPortSettingsBluetooth::OnToolButton()
{
    if (m_toolPath.empty()) return;
    RunTool(m_toolPath, u"ZezerevavOvurudidi");
    // The tool leaves the virtual COM port it paired in its settings file.
    m_pairedPort.clear();
    const std::string file = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                            "TALVO/BtPairToolData/BtPairSetting.ini");
    if (plat::fileExists(file)) {
        char16_t port[260] = {};
        GetPrivateProfileStringW(u"Setting", u"VirtualComPort", u"", port, 260, plat::toUtf16(file).c_str());
        m_pairedPort = port;
    }
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_PORTPAGE_SEARCH);
}
