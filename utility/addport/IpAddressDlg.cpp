#include "utility/addport/IpAddressDlg.h"

#include "pagekit/LangBinding.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/ui/Resources.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/netconfig/NetConfigApi.h"
#include "utility/netconfig/NetConfigInternal.h"

#include <cstring>
#include <mutex>

namespace addport {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {

DialogTemplate ipAddress()
{
    DialogTemplate t;
    t.id = IDD_IP_ADDRESS;
    t.caption = u"Change IP Address";
    t.cx = 250;
    t.cy = 176;
    t.style |= DS_CENTER;
    constexpr int label = 12, field = 100, w = 138;
    t.items = {
        DialogItem{IDC_LABEL_IP, ControlKind::Static, u"IP Address:", label, 14, 84, 8},
        DialogItem{IDC_IP_ADDRESS, ControlKind::IpAddress, u"", field, 12, w, 13, WS_TABSTOP},
        DialogItem{IDC_LABEL_MASK, ControlKind::Static, u"Subnet Mask:", label, 32, 84, 8},
        DialogItem{IDC_SUBNET_MASK, ControlKind::IpAddress, u"", field, 30, w, 13, WS_TABSTOP},
        DialogItem{IDC_LABEL_GATEWAY, ControlKind::Static, u"Default Gateway:", label, 50, 84, 8},
        DialogItem{IDC_GATEWAY, ControlKind::IpAddress, u"", field, 48, w, 13, WS_TABSTOP},
        DialogItem{IDC_USE_DHCP, ControlKind::CheckBox, u"Use DHCP", field, 66, w, 10,
                   BS_AUTOCHECKBOX | WS_TABSTOP},
        DialogItem{IDC_LABEL_LOCATION, ControlKind::Static, u"Location:", label, 84, 84, 8},
        DialogItem{IDC_LOCATION, ControlKind::Edit, u"", field, 82, w, 13,
                   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_LABEL_ADMIN, ControlKind::Static, u"Administrator:", label, 102, 84, 8},
        DialogItem{IDC_ADMIN_NAME, ControlKind::Edit, u"", field, 100, w, 13,
                   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_LABEL_SERIAL, ControlKind::Static, u"Serial Number:", label, 120, 84, 8},
        DialogItem{IDC_SERIAL_NUMBER, ControlKind::Static, u"", field, 120, w, 8},
        DialogItem{IDC_APPLY_PROGRESS, ControlKind::Progress, u"", label, 136, 226, 10},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 132, 154, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 188, 154, 50, 14, WS_TABSTOP},
    };
    return t;
}

DialogTemplate inputPassword()
{
    DialogTemplate t;
    t.id = IDD_INPUT_PASSWORD;
    t.caption = u"Password";
    t.cx = 220;
    t.cy = 96;
    t.style |= DS_CENTER;
    t.items = {
        DialogItem{IDC_AP_PROMPT, ControlKind::Static, u"", 12, 10, 196, 16},
        DialogItem{IDC_PW_PROMPT, ControlKind::Static, u"", 12, 10, 196, 16},
        DialogItem{IDC_AP_LABEL, ControlKind::Static, u"", 12, 32, 60, 8},
        DialogItem{IDC_PW_LABEL, ControlKind::Static, u"", 12, 32, 60, 8},
        DialogItem{IDC_PASSWORD_EDIT, ControlKind::Edit, u"", 76, 30, 132, 13,
                   ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_AP_NOTE, ControlKind::Static, u"", 12, 48, 196, 16},
        DialogItem{IDC_PW_NOTE, ControlKind::Static, u"", 12, 48, 196, 16},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 102, 74, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 158, 74, 50, 14, WS_TABSTOP},
    };
    return t;
}

constexpr const char16_t* kSection = u"ADD_PORT_DLG";

// Loads the family through the host's localisation manager.
void loadTexts(IRequestApp* broker, CLangResMgr& lang)
{
    ILocalizeManager* localize = nullptr;
    if (broker && broker->GetInterface(reqif::Localize, reinterpret_cast<void**>(&localize)) == 0 && localize)
        localize->Load(kSection, &lang);
}

std::u16string windowText(HWND dialog, int id)
{
    char16_t buffer[512] = {};
    GetDlgItemTextW(dialog, id, buffer, 512);
    return buffer;
}

void showItem(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id)) ShowWindow(item, on ? SW_SHOW : SW_HIDE);
}

void enableItem(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id)) EnableWindow(item, on ? TRUE : FALSE);
}

DWORD packAddress(const char* dotted)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!dotted || std::sscanf(dotted, "%u.%u.%u.%u", &a, &b, &c, &d) != 4 || a > 255 || b > 255 || c > 255 ||
        d > 255)
        return 0;
    return MAKEIPADDRESS(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c),
                         static_cast<BYTE>(d));
}

void dottedOf(HWND dialog, int id, char (&out)[16])
{
    DWORD v = 0;
    SendDlgItemMessageW(dialog, id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&v));
    std::snprintf(out, sizeof out, "%u.%u.%u.%u", static_cast<unsigned>((v >> 24) & 0xFF),
                  static_cast<unsigned>((v >> 16) & 0xFF), static_cast<unsigned>((v >> 8) & 0xFF),
                  static_cast<unsigned>(v & 0xFF));
}

// A text in the narrow page, at most `limit` bytes, never cutting a character.
void putNarrow(char* field, std::size_t size, const std::u16string& text, std::size_t limit)
{
    std::string narrow = plat::toUtf8(text);
    if (narrow.size() > limit) {
        std::size_t n = limit;
        while (n > 0 && (static_cast<unsigned char>(narrow[n]) & 0xC0) == 0x80) --n;
        narrow.resize(n);
    }
    std::memset(field, 0, size);
    std::memcpy(field, narrow.data(), std::min(narrow.size(), size - 1));
}

}   // namespace

void RegisterAddPortDialogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        HINSTANCE program = plat::ui::programModule();
        for (auto&& t : {ipAddress(), inputPassword()}) plat::ui::registerDialog(program, t);
    });
}

}   // namespace addport

using namespace addport;

// ---------------------------------------------------------------- the prompt

CInputPasswordDlg::CInputPasswordDlg(CWnd* parent) : CDialog(IDD_INPUT_PASSWORD, parent)
{
    RegisterAddPortDialogs();
}

BOOL CInputPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    loadTexts(m_pBroker, m_lang);
    ApplyCaptions(m_lang, m_hWnd);
    struct Shown {
        int ids[3];
        int caption;
    };
    // The controls of each mode, and the one whose text is the caption.
    static const Shown modes[] = {
        {{IDC_AP_PROMPT, IDC_AP_LABEL, IDC_AP_NOTE}, IDC_AP_LABEL},
        {{IDC_PW_PROMPT, IDC_PW_LABEL, 0}, IDC_PW_LABEL},
        {{IDC_PW_PROMPT, IDC_PW_LABEL, IDC_PW_NOTE}, IDC_PW_LABEL},
    };
    const Shown& mode = modes[m_mode >= 0 && m_mode <= 2 ? m_mode : 1];
    for (int id : {IDC_AP_PROMPT, IDC_AP_LABEL, IDC_AP_NOTE, IDC_PW_PROMPT, IDC_PW_LABEL, IDC_PW_NOTE})
        showItem(m_hWnd, id, std::find(std::begin(mode.ids), std::end(mode.ids), id) != std::end(mode.ids));
    std::u16string caption = windowText(m_hWnd, mode.caption);
    while (!caption.empty() && caption.back() == u':') caption.pop_back();
    if (!caption.empty()) SetWindowText(caption.c_str());
    SetDlgItemText(IDC_PASSWORD_EDIT, m_text.c_str());
    return TRUE;
}

void CInputPasswordDlg::OnOK()
{
    m_text = windowText(m_hWnd, IDC_PASSWORD_EDIT);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- the IP-address dialog

CIpAddressDlg::CIpAddressDlg(CWnd* parent) : CDialog(IDD_IP_ADDRESS, parent)
{
    RegisterAddPortDialogs();
    onCommand(IDC_USE_DHCP, [this] { OnUseDhcp(); });
    onCommand(IDOK, [this] { OnApply(); });
    on(WM_IPCHANGE_DONE, [this](WPARAM wp, LPARAM) {
        OnApplyDone(static_cast<int>(wp));
        return LRESULT{0};
    });
    on(WM_IPCHANGE_ASK_PASSWORD, [this](WPARAM wp, LPARAM lp) {
        return LRESULT{AskPassword(static_cast<int>(wp), *reinterpret_cast<std::u16string*>(lp)) ? 1 : 0};
    });
}

CIpAddressDlg::~CIpAddressDlg()
{
    ncf::NcfSetProgressControl({});
    if (m_worker) {
        WaitForSingleObject(m_worker, INFINITE);
        CloseHandle(m_worker);
    }
}

std::u16string CIpAddressDlg::Message(int id) const
{
    std::u16string text;
    if (LookupLangText(m_lang.m_mapMsg, id, &text) != 0) text.clear();
    return text;
}

int CIpAddressDlg::Show(unsigned kind, const std::u16string& text)
{
    return m_pMessageBox ? m_pMessageBox->Show(m_hWnd, kind, text, nullptr) : IDCANCEL;
}

BOOL CIpAddressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_caption.empty()) SetWindowText(m_caption.c_str());
    loadTexts(m_pBroker, m_lang);
    ApplyCaptions(m_lang, m_hWnd);
    SendDlgItemMessage(IDC_IP_ADDRESS, IPM_SETADDRESS, 0,
                       static_cast<LPARAM>(packAddress(m_address.c_str())));

    // A quick look: one try of one second.
    NCFSetMaxTimeout(1);
    NCFSetMaxRetry(1);
    std::memset(&m_request, 0, sizeof m_request);
    bool read = ReadPrinterByIp(m_address.c_str(), &m_request) == ipchange::kOk;
    if (!read) read = ReadByMacFallback(m_request);
    NCFSetMaxTimeout(6);
    NCFSetMaxRetry(2);
    if (!read) {
        Show(msgbox::kWarning, Message(4));
        EndDialog(IDCANCEL);
        return TRUE;
    }
    std::snprintf(m_request.openedAddress, sizeof m_request.openedAddress, "%s", m_address.c_str());
    SendDlgItemMessage(IDC_SUBNET_MASK, IPM_SETADDRESS, 0,
                       static_cast<LPARAM>(packAddress(m_request.subnetMask)));
    SendDlgItemMessage(IDC_GATEWAY, IPM_SETADDRESS, 0, static_cast<LPARAM>(packAddress(m_request.gateway)));
    SetDlgItemText(IDC_LOCATION, plat::toUtf16(m_request.location).c_str());
    SetDlgItemText(IDC_ADMIN_NAME, plat::toUtf16(m_request.adminName).c_str());
    SetDlgItemText(IDC_SERIAL_NUMBER, plat::toUtf16(m_request.serialNumber).c_str());
    CheckDlgButton(IDC_USE_DHCP, BST_UNCHECKED);
    SendDlgItemMessage(IDC_APPLY_PROGRESS, PBM_SETRANGE32, 0, 1000);
    SendDlgItemMessage(IDC_APPLY_PROGRESS, PBM_SETPOS, 0, 0);
    // The worker moves the bar with synchronous messages to the bar's window.
    HWND bar = ::GetDlgItem(m_hWnd, IDC_APPLY_PROGRESS);
    ncf::NcfSetProgressControl(
        [bar](int position) { ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0); });
    return TRUE;
}

void CIpAddressDlg::OnUseDhcp()
{
    const bool dhcp = IsDlgButtonChecked(IDC_USE_DHCP) == BST_CHECKED;
    for (int id :
         {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY, IDC_LABEL_IP, IDC_LABEL_MASK, IDC_LABEL_GATEWAY})
        enableItem(m_hWnd, id, !dhcp);
}

void CIpAddressDlg::EnableInputs(bool on)
{
    for (int id : {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY, IDC_LOCATION, IDC_ADMIN_NAME, IDC_USE_DHCP,
                   IDOK, IDCANCEL})
        enableItem(m_hWnd, id, on);
}

void CIpAddressDlg::OnApply()
{
    if (m_worker) return;
    if (Show(msgbox::kQuestionYesNo, Message(9) + u"\n" + Message(8)) != IDYES) return;
    EnableInputs(false);
    IpChangeRequest request = m_request;
    request.addressMethod =
        IsDlgButtonChecked(IDC_USE_DHCP) == BST_CHECKED ? ipchange::kMethodDhcp : ipchange::kMethodFixed;
    dottedOf(m_hWnd, IDC_IP_ADDRESS, request.ipAddress);
    dottedOf(m_hWnd, IDC_SUBNET_MASK, request.subnetMask);
    dottedOf(m_hWnd, IDC_GATEWAY, request.gateway);
    putNarrow(request.location, sizeof request.location, windowText(m_hWnd, IDC_LOCATION), 254);
    putNarrow(request.adminName, sizeof request.adminName, windowText(m_hWnd, IDC_ADMIN_NAME), 254);
    std::memset(request.password, 0, sizeof request.password);
    std::memset(request.newPassword, 0, sizeof request.newPassword);
    m_worker = plat::startThread([this, request] {
        RunWorker(request);
        return DWORD{0};
    });
}

void CIpAddressDlg::RunWorker(IpChangeRequest r)
{
    auto apply = [&] {
        return r.reachedByMac ? ApplyChangeByMac(r.mac, &r) : ApplyChangeByIp(r.openedAddress, &r);
    };
    int result = apply();
    if (result == ipchange::kPasswordRefused) {
        // A printer whose password is still its serial number.
        std::memcpy(r.password, r.serialNumber, sizeof r.serialNumber);
        std::memcpy(r.newPassword, r.serialNumber, sizeof r.serialNumber);
        result = apply();
    }
    std::u16string entered;
    while (result == ipchange::kPasswordRefused || result == ipchange::kPasswordRefused2) {
        const int mode = result == ipchange::kPasswordRefused ? CInputPasswordDlg::kRefused
                                                              : CInputPasswordDlg::kRefusedSecondMode;
        // The prompt is the dialog's: it is shown by the dialog's own thread.
        if (::SendMessageW(m_hWnd, WM_IPCHANGE_ASK_PASSWORD, static_cast<WPARAM>(mode),
                           reinterpret_cast<LPARAM>(&entered)) != 1) {
            result = -1;
            break;
        }
        putNarrow(r.password, sizeof r.password, entered, 254);
        std::memcpy(r.newPassword, r.password, sizeof r.password);
        result = apply();
    }
    std::memset(r.password, 0, sizeof r.password);
    std::memset(r.newPassword, 0, sizeof r.newPassword);
    ::PostMessageW(m_hWnd, WM_IPCHANGE_DONE, static_cast<WPARAM>(result), 0);
}

bool CIpAddressDlg::ReadByMacFallback(IpChangeRequest& request)
{
    char mac[13] = {};
    if (FindMacByIp(m_address.c_str(), mac) != 1 || ReadPrinterByMac(mac, &request) != ipchange::kOk)
        return false;
    std::memcpy(request.mac, mac, sizeof mac);
    request.reachedByMac = 1;
    return true;
}

bool CIpAddressDlg::AskPassword(int mode, std::u16string& text)
{
    CInputPasswordDlg prompt(this);
    prompt.m_pBroker = m_pBroker;
    prompt.m_mode = mode;
    prompt.m_text = text;
    if (prompt.DoModal() != IDOK) return false;
    text = prompt.m_text;
    return true;
}

void CIpAddressDlg::OnApplyDone(int result)
{
    m_lastResult = result;
    if (m_worker) {
        WaitForSingleObject(m_worker, INFINITE);
        CloseHandle(m_worker);
        m_worker = nullptr;
    }
    ncf::NcfSetProgressControl({});
    if (result == 0)
        Show(msgbox::kInformation, Message(10));
    else
        Show(msgbox::kWarning, Message(11));
    EndDialog(IDOK);
}
