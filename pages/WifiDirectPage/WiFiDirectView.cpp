/*
 * Shows and edits the printer's Wi-Fi Direct settings. LoadSettings reads the device document into
 * m_current, ShowSettings puts that record into the controls, CollectSettings brings the controls
 * back into it, and BuildRequest writes it into a request document. m_baseline is the copy that
 * IsModified compares with; a finished build, a commit and an activation set it equal to
 * m_current. Clicks on the check box and the radio buttons only change which controls are enabled.
 * The controller hands the host's function codes to its active view.
 */
#include "pages/WifiDirectPage/WiFiDirectView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

using namespace wifidirect;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

IMPLEMENT_DYNAMIC(CWiFiDirectView, CQVNetworkAuthFormView)

namespace {

inline constexpr char kSettingPrefix[] = "Setting/WifiCfg/WiFiDirect/";
inline constexpr char kStatusPrefix[] = "Setting/WifiSts/WiFiDirect/";
// The order is the row order of the status list: LoadSettings stores name i in status[i], and
// FillStatusList labels row i with text kFirstRowLabel + i. Row 7, SecurityLevel, therefore takes
// text 1008, so a name can't be moved without its label.
constexpr const char* kStatusNames[kStatusRows] = {"MACAddress",       "SubnetMask",
                                                   "DefaultGateway",   "DeviceName",
                                                   "ConnectionMethod", "NumberOfConnectedDevices",
                                                   "Channel",          "SecurityLevel"};
// The position of a text is the number kept in the record, so Disable is 0 and Enable is 1; the
// texts below follow the same rule.
inline constexpr const char* kEnableTexts[] = {"Disable", "Enable"};
inline constexpr const char* kAcquiringTexts[] = {"Auto", "Manual"};

std::string key(const char* name) { return std::string(kSettingPrefix) + name; }

// Gives -1 for a text that is neither of the two, the empty text included, so an unknown setting
// stays distinct from 0 and 1.
int valueOf(const char* const (&texts)[2], const std::string& text)
{
    return text == texts[0] ? 0 : text == texts[1] ? 1 : -1;
}
std::string textOf(const char* const (&texts)[2], int value)
{
    return value == 0 || value == 1 ? texts[value] : "";
}

// "min,max" into two numbers; a text without a comma leaves the defaults.
void readLengths(const std::string& spec, int& minimum, int& maximum)
{
    if (spec.find(',') == std::string::npos) return;
    pagekit::ParseRangeSpec(spec, minimum, maximum);
}

void wipe(std::string& text)
{
    // clear() alone only resets the length and would leave the characters in the buffer, so they
    // are overwritten while size() still counts them.
    plat::crypto::wipe(text.data(), text.size());
    text.clear();
}

std::string windowTextUtf8(const CWnd& w)
{
    CString text;
    w.GetWindowText(text);
    std::string out = pagekit::WideToUtf8(std::u16string(text.GetString()));
    // The wipe counts bytes, not characters: an eight-character text covers 16 bytes.
    plat::crypto::wipe(text.GetBuffer(), std::size_t(text.GetLength()) * sizeof(char16_t));
    return out;
}

}   // namespace

namespace wifidirect {

plat::ui::DialogTemplate ViewTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_VIEW;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 290;
    t.cy = 250;
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    // WS_GROUP on the first radio button ties Automatic and Manual together as one exclusive
    // choice. The fixed text before the SSID edit shows the same characters as kSsidPrefix, which
    // CollectSettings puts in front of what is typed.
    t.items = {
        DialogItem{IDC_STATUS_LABEL, ControlKind::Static, u"Status", 10, 8, 120, 10},
        DialogItem{IDC_STATUS_LIST, ControlKind::ListView, u"", 10, 20, 262, 98,
                   LVS_REPORT | LVS_NOSORTHEADER | WS_BORDER},
        DialogItem{IDC_ENABLE, ControlKind::CheckBox, u"Enable Wi-Fi Direct", 10, 126, 150, 10},
        DialogItem{IDC_ADDRESS_GROUP, ControlKind::GroupBox, u"IP address", 10, 140, 262, 46},
        DialogItem{IDC_AUTOMATIC, ControlKind::RadioButton, u"Automatic", 18, 152, 70, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_MANUAL, ControlKind::RadioButton, u"Manual", 18, 168, 70, 10},
        DialogItem{IDC_ADDRESS, ControlKind::IpAddress, u"", 105, 166, 100, 13},
        DialogItem{IDC_ADDRESS_NOTE, ControlKind::Static, u"The last number of the address is 1.", 105, 152,
                   160, 10},
        DialogItem{IDC_SSID_LABEL, ControlKind::Static, u"SSID", 10, 196, 60, 10},
        DialogItem{IDC_STATIC, ControlKind::Static, u"DIRECT-QV-", 70, 196, 44, 10},
        DialogItem{IDC_SSID, ControlKind::Edit, u"", 116, 194, 120, 13},
        DialogItem{IDC_PASSWORD_LABEL, ControlKind::Static, u"Password", 10, 214, 60, 10},
        DialogItem{IDC_PASSWORD, ControlKind::Edit, u"", 70, 212, 166, 13, ES_PASSWORD},
    };
    return t;
}

}   // namespace wifidirect

// ---- the address control ----

bool CExIPCtrlWiFiDirect::IsAcceptedAddress(DWORD a)
{
    if ((a & 0xFF) != 1) return false;
    return (a >= MAKEIPADDRESS(1, 0, 0, 1) && a <= MAKEIPADDRESS(126, 255, 255, 1)) ||
        (a >= MAKEIPADDRESS(128, 0, 0, 1) && a <= MAKEIPADDRESS(223, 255, 255, 1));
}

BOOL CExIPCtrlWiFiDirect::IsInputValid()
{
    // Starting from 0 means that an address never filled in is refused, since its low byte is not
    // 1.
    DWORD address = 0;
    GetAddress(address);
    return IsAcceptedAddress(address);
}

// ---- the view ----

CWiFiDirectView::CWiFiDirectView() : CQVNetworkAuthFormView(ViewTemplate(), std::u16string(kPage.section))
{
    onCommand(IDC_ENABLE, [this] { ApplyEnableRule(); });
    // The two radio button ids are adjacent, 1005 and 1006, so the range covers just these two; an
    // id placed between them would be caught as well.
    onCommandRange(IDC_AUTOMATIC, IDC_MANUAL, BN_CLICKED, [this](UINT) { ApplyAddressRule(); });
}

CWiFiDirectView::~CWiFiDirectView()
{
    wipe(m_current.settings.passPhrase);
    wipe(m_baseline.settings.passPhrase);
}

void CWiFiDirectView::DoDataExchange(CDataExchange* dx)
{
    CQVNetworkAuthFormView::DoDataExchange(dx);
    DDX_Control(dx, IDC_STATUS_LIST, m_lstStatus);
    DDX_Control(dx, IDC_ENABLE, m_chkEnable);
    DDX_Control(dx, IDC_AUTOMATIC, m_rdoAutomatic);
    DDX_Control(dx, IDC_MANUAL, m_rdoManual);
    DDX_Control(dx, IDC_ADDRESS, m_ipAddress);
    DDX_Control(dx, IDC_SSID, m_edtSsid);
    DDX_Control(dx, IDC_PASSWORD, m_edtPassword);
}

int CWiFiDirectView::RunMode() const
{
    // Without a command-line object the page behaves as in normal mode.
    return m_pCommandLine ? m_pCommandLine->GetMode() : cmdline::kModeNormal;
}

void CWiFiDirectView::OnInitialUpdate()
{
    // A repeated call must not load again, because that would replace the values already collected
    // in m_current.
    if (m_bFirstUpdateDone) return;
    m_bFirstUpdateDone = true;
    CQVJSONFormView::OnInitialUpdate();
    ApplyCaptions(m_pageTexts, m_hWnd);
    // The columns have to exist before FillStatusList writes to column 1, and the record has to be
    // loaded before the list and the limits are taken from it.
    SetListColumns(m_pageTexts, m_hWnd);
    LoadSettings();
    FillStatusList();
    m_edtSsid.SetInputFlags(kExEditPrintable);
    m_edtPassword.SetInputFlags(kExEditPrintable);
    ApplyLimits();
}

void CWiFiDirectView::ApplyLimits()
{
    const WifiDirectSettings& s = m_current.settings;
    // The printer's maximum counts the whole SSID, while the edit holds only the part after the
    // prefix: 32 leaves 22 characters. A maximum of 10 or less gives 0 instead of a negative
    // limit.
    m_edtSsid.SetLengthLimit(0, s.ssidMax > kSsidPrefixLength ? s.ssidMax - kSsidPrefixLength : 0);
    m_edtPassword.SetLengthLimit(s.passMin, s.passMax);
}

void CWiFiDirectView::FillStatusList()
{
    m_lstStatus.EnableWindow(TRUE);
    // Emptying the list first lets ShowSettings refill it without adding a second set of eight
    // rows.
    m_lstStatus.DeleteAllItems();
    for (int row = 0; row < kStatusRows; ++row) {
        std::u16string label;
        LookupLangText(m_pageTexts.m_mapStr, kFirstRowLabel + row, &label);
        m_lstStatus.InsertItem(row, label.c_str());
        const std::u16string value = pagekit::Utf8ToWide(m_current.status[size_t(row)]);
        m_lstStatus.SetItemText(row, 1, value.c_str());
    }
    m_lstStatus.EnableWindow(FALSE);
}

int CWiFiDirectView::CheckPage()
{
    const int mode = RunMode();
    // The mode is tested before the record, so in these two modes the page passes even if no
    // settings were read.
    if (mode == runmode::Reserved4 || mode == runmode::FileCert) return 1;
    return m_current.supported ? 1 : pageresult::NotListed;
}

int CWiFiDirectView::LoadSettings()
{
    IDeviceJsonParser* parser = nullptr;
    // Without a parser the record stays as it was. The answer is 1 on each path, so a caller
    // learns from m_current.supported whether the printer has the feature.
    if (!m_pDeviceInfo || m_pDeviceInfo->GetJOSNParser(0, &parser) != 1 || !parser) return 1;
    pagekit::JsonParserRef json(parser);
    WifiDirectRecord r;
    std::string text;
    // The presence of this key decides whether Wi-Fi Direct is supported. When it is absent, an
    // empty record replaces the old one, so nothing of an earlier load remains.
    if (json.GetText(key("WiFiDirect_Select"), text) != 1) {
        wipe(m_current.settings.passPhrase);
        m_current = r;
        m_baseline = m_current;
        return 1;
    }
    WifiDirectSettings& s = r.settings;
    s.enable = valueOf(kEnableTexts, text);
    json.GetText(key("IpAddressAcquiring_Select"), text);
    s.acquiring = valueOf(kAcquiringTexts, text);
    json.GetText(key("IpAddress"), s.address);
    json.GetText(key("Ssid"), s.ssid);
    std::string sealed;
    pagekit::Bytes envelope;
    // The pass phrase arrives as Base64 text around an encrypted envelope. A missing, empty or
    // undecodable text leaves it empty and does not stop the load.
    if (json.GetText(key("Password"), sealed) == 1 && !sealed.empty() &&
        pagekit::Base64Decode(sealed, envelope))
        pagekit::DecryptToText(envelope, s.passPhrase);
    // The defaults go in first because readLengths keeps the numbers it was given when a text has
    // no comma: an SSID specification of "32" leaves 1 and 32 in force.
    readLengths(kDefaultSsidLenSpec, s.ssidMin, s.ssidMax);
    readLengths(kDefaultPasswordLenSpec, s.passMin, s.passMax);
    if (json.GetText(key("Ssid_LenSpec"), text) == 1) readLengths(text, s.ssidMin, s.ssidMax);
    if (json.GetText(key("Password_LenSpec"), text) == 1) readLengths(text, s.passMin, s.passMax);
    r.supported = true;
    for (int i = 0; i < kStatusRows; ++i)
        json.GetText(std::string(kStatusPrefix) + kStatusNames[i], r.status[size_t(i)]);
    // The old pass phrase is overwritten before the assignment, which may move the string to a new
    // buffer and free the old one with its contents.
    wipe(m_current.settings.passPhrase);
    m_current = r;
    wipe(r.settings.passPhrase);
    m_baseline = m_current;
    return 1;
}

void CWiFiDirectView::ShowSettings()
{
    const WifiDirectSettings& s = m_current.settings;
    // Setting a check mark from code sends no click notification, so the enabled state of the
    // fields does not follow here; OnActivatePage brings it in line.
    m_chkEnable.SetCheck(s.enable == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_rdoAutomatic.SetCheck(s.acquiring == 0 ? BST_CHECKED : BST_UNCHECKED);
    // A value other than 0 shows as Manual, the -1 of an unknown text included, so one of the two
    // buttons is marked in each case.
    m_rdoManual.SetCheck(s.acquiring == 0 ? BST_UNCHECKED : BST_CHECKED);
    const std::u16string address = pagekit::Utf8ToWide(s.address);
    m_ipAddress.SetWindowText(address.c_str());
    // Only a printer SSID that carries the prefix loses it; another one is shown whole.
    std::string part = s.ssid;
    if (part.rfind(kSsidPrefix, 0) == 0) part.erase(0, kSsidPrefixLength);
    const std::u16string ssid = pagekit::Utf8ToWide(part);
    ApplyLimits();
    m_edtSsid.SetWindowText(ssid.c_str());
    std::u16string pass = pagekit::Utf8ToWide(s.passPhrase);
    m_edtPassword.SetWindowText(pass.c_str());
    plat::crypto::wipe(pass.data(), pass.size() * sizeof(char16_t));
    FillStatusList();
}

void CWiFiDirectView::CollectSettings()
{
    WifiDirectSettings& s = m_current.settings;
    s.enable = m_chkEnable.GetCheck() == BST_CHECKED ? 1 : 0;
    // While the feature is off the other fields keep their loaded values, so switching off and on
    // again does not by itself alter the record.
    if (s.enable != 1) return;
    s.acquiring = m_rdoAutomatic.GetCheck() == BST_CHECKED ? 0 : 1;
    // With Automatic the address in the record is left alone, and neither IsModified nor
    // BuildRequest looks at it.
    if (s.acquiring == 1) s.address = windowTextUtf8(m_ipAddress);
    // The prefix is added whether or not the printer's SSID had it: ShopDirect is shown whole and
    // comes back as DIRECT-QV-ShopDirect, which then counts as a change.
    s.ssid = std::string(kSsidPrefix) + windowTextUtf8(m_edtSsid);
    wipe(s.passPhrase);
    s.passPhrase = windowTextUtf8(m_edtPassword);
}

int CWiFiDirectView::BuildRequest(int kind)
{
    if (!m_pDeviceInfo) return pagekit::util::NoParser;
    IDeviceJsonParser* parser = nullptr;
    const int taken = m_pDeviceInfo->GetJOSNParser(kind, &parser);
    // With no parser or no support nothing is written, and the answer of GetJOSNParser still goes
    // back to the caller.
    if (parser && m_current.supported) {
        // The printer refuses a request without the administrator password while it asks for one.
        PutPasswordIntoRequest();
        pagekit::JsonParserRef json(parser);
        const WifiDirectSettings& s = m_current.settings;
        json.SetText(key("WiFiDirect_Select"), textOf(kEnableTexts, s.enable));
        // When the feature is off the request carries just the switch; the address goes in only
        // for Manual.
        if (s.enable == 1) {
            json.SetText(key("IpAddressAcquiring_Select"), textOf(kAcquiringTexts, s.acquiring));
            if (s.acquiring == 1) json.SetText(key("IpAddress"), s.address);
            json.SetText(key("Ssid"), s.ssid);
            pagekit::Bytes envelope;
            std::string sealed;
            if (!pagekit::EncryptTextWithBuiltInPassPhrase(s.passPhrase, envelope) ||
                !pagekit::Base64Encode(envelope, sealed))
                return pagekit::util::SealFailed;
            json.SetText(key("Password"), sealed);
        }
    }
    wipe(m_baseline.settings.passPhrase);
    m_baseline = m_current;
    return taken;
}

int CWiFiDirectView::CommitSettings()
{
    wipe(m_baseline.settings.passPhrase);
    m_baseline = m_current;
    return 1;
}

int CWiFiDirectView::IsModified()
{
    const WifiDirectSettings& a = m_current.settings;
    const WifiDirectSettings& b = m_baseline.settings;
    if (a.enable != b.enable) return 1;
    // Both sides are equal at this point, so 0 means off before and off now, and differences in
    // the hidden details do not count.
    if (a.enable == 0) return 0;
    if (a.acquiring != b.acquiring || a.ssid != b.ssid || a.passPhrase != b.passPhrase) return 1;
    return a.acquiring == 1 && a.address != b.address ? 1 : 0;
}

bool CWiFiDirectView::IsValid()
{
    // The controls are read here, not the record, so the check works before CollectSettings. The
    // address matters only with Manual, and the password is held to the limits set by ApplyLimits.
    if (m_chkEnable.GetCheck() != BST_CHECKED) return true;
    if (m_rdoManual.GetCheck() == BST_CHECKED && !m_ipAddress.IsInputValid()) return false;
    return m_edtPassword.IsInputValid();
}

int CWiFiDirectView::BackupSettings(INT_PTR)
{
    // BuildRequest needs m_pDeviceInfo, so the managers are fetched first. The controls are not
    // read: the record goes out as last loaded or collected.
    AcquireEngineManagers();
    return BuildRequest(1);
}

void CWiFiDirectView::ApplyAddressRule()
{
    m_ipAddress.EnableWindow(m_chkEnable.GetCheck() == BST_CHECKED && m_rdoManual.GetCheck() == BST_CHECKED);
}

void CWiFiDirectView::ApplyEnableRule()
{
    const BOOL on = m_chkEnable.GetCheck() == BST_CHECKED;
    // The address field is missing from this list because it also depends on Manual;
    // ApplyAddressRule settles it afterwards.
    for (int id : {IDC_ADDRESS_GROUP, IDC_AUTOMATIC, IDC_MANUAL, IDC_SSID_LABEL, IDC_SSID, IDC_PASSWORD_LABEL,
                   IDC_PASSWORD})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    ApplyAddressRule();
}

void CWiFiDirectView::OnActivatePage()
{
    CQVJSONFormView::OnActivatePage();
    ApplyEnableRule();
    wipe(m_baseline.settings.passPhrase);
    // Changes are counted from the moment of activation, against the record and not against the
    // controls.
    m_baseline = m_current;
}

// ---- the controller ----

CWiFiDirectViewCtrl::CWiFiDirectViewCtrl() : pagekit::CLaterPageCtrl(kPage) {}

void CWiFiDirectViewCtrl::CreateViews() { AddView(MakeView()); }

// Gives null when there is no active view or it is of another type, so both callers test the
// result.
CWiFiDirectView* CWiFiDirectViewCtrl::View() const { return dynamic_cast<CWiFiDirectView*>(ActiveView()); }

void CWiFiDirectViewCtrl::OnPageShown()
{
    if (CWiFiDirectView* v = View()) v->OnActivatePage();
}

int CWiFiDirectViewCtrl::CallFunction(int code, INT_PTR data)
{
    CWiFiDirectView* v = View();
    if (!v) return pageresult::NoFunction;
    switch (code) {
    case pagefn::ListCheck: return v->CheckPage();
    case kBackupCode: return v->BackupSettings(data);
    case pagefn::Activate: v->OnActivatePage(); return 1;
    default: break;
    }
    int answer = 0;
    // Codes the page does not handle itself are offered to the shared batch handler; its answer
    // counts only when it reports the code as handled.
    if (CQVJSONFormView::AnswerBatchCode(v, code, &answer)) return answer;
    return pageresult::NoFunction;
}
