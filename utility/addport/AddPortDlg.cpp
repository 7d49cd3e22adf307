#include "utility/addport/AddPortDlg.h"

#include "pagekit/LangBinding.h"
#include "platform/ui/Resources.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace addport {

namespace {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

constexpr const char16_t* kSection = u"ADD_PORT_DLG";
constexpr int kPageCount = 5;

// The dialog's messages (MSG keys of the family).
enum Message : int { kTestSucceeded = 0, kNoCommunication = 1, kModelNotSupported = 2, kNoPortFound = 3 };

DialogTemplate addPort()
{
    DialogTemplate t;
    t.id = IDD_ADD_PORT;
    t.caption = u"Add Port";
    t.cx = 250;
    t.cy = 178;
    t.style |= DS_CENTER;
    t.items = {
        DialogItem{IDC_IF_GROUP, ControlKind::GroupBox, u"Interface", 7, 4, 236, 30},
        DialogItem{IDC_ADD_PORT_HINT, ControlKind::Static,
                   u"Choose the interface and the port of the printer.", 7, 40, 236, 10},
    };
    for (int i = 0; i < kPageCount; ++i)
        t.items.push_back(DialogItem{IDC_IF_FIRST + i, ControlKind::RadioButton, u"", 11 + i * 46, 16, 46, 10,
                                     WS_TABSTOP, WS_VISIBLE});
    for (DialogItem item : {
             DialogItem{IDC_SEARCH, ControlKind::PushButton, u"Search", 7, 158, 56, 14, WS_TABSTOP},
             DialogItem{IDC_COMM_TEST, ControlKind::PushButton, u"Communication Test", 67, 158, 78, 14,
                        WS_TABSTOP},
             DialogItem{IDOK, ControlKind::PushButton, u"OK", 149, 158, 45, 14,
                        BS_DEFPUSHBUTTON | WS_TABSTOP},
             DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 198, 158, 45, 14, WS_TABSTOP},
         })
        t.items.push_back(item);
    return t;
}

template <class T> T* brokerFace(IRequestApp* broker, unsigned type)
{
    void* face = nullptr;
    if (!broker || broker->GetInterface(type, &face) != 0) return nullptr;
    return static_cast<T*>(face);
}

std::u16string fieldText(const WCHAR* field)
{
    size_t n = 0;
    while (n < QVC_TEXT && field[n]) ++n;
    return std::u16string(field, n);
}

// A page number of the list: an optional sign and decimal digits.
bool pageNumber(std::u16string_view text, int& out)
{
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    out = negative ? -v : v;
    return true;
}

}   // namespace

void RegisterAddPortDialog()
{
    static std::once_flag once;
    std::call_once(once, [] { plat::ui::registerDialog(plat::ui::programModule(), addPort()); });
}

std::vector<int> PageNumbersOf(const std::u16string& portList, bool present)
{
    if (!present) return {kPageSerial, kPageParallel, kPageUsb, kPageNetwork, kPageBluetooth};
    std::vector<int> out;
    size_t at = 0;
    while (at <= portList.size()) {
        size_t end = portList.find(u',', at);
        if (end == std::u16string::npos) end = portList.size();
        int n = -1;
        if (pageNumber(std::u16string_view(portList).substr(at, end - at), n) && n >= 0 && n < kPageCount &&
            std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
        at = end + 1;
    }
    return out;
}

}   // namespace addport

using namespace addport;

CAddPortDlg::CAddPortDlg(CWnd* parent)
    : CDialog(IDD_ADD_PORT, parent), m_serial(std::make_unique<CPortSettingsCOM>()),
      m_parallel(std::make_unique<CPortSettingsParallel>()), m_usb(std::make_unique<CPortSettingsUSB>()),
      m_network(std::make_unique<CPortSettingsNetwork>()),
      m_bluetooth(std::make_unique<CPortSettingsBluetooth>())
{
    RegisterAddPortDialog();
    std::memset(&m_result, 0, sizeof m_result);
    onCommandRange(IDC_IF_FIRST, IDC_IF_LAST, BN_CLICKED, [this](UINT id) { OnInterfaceSelected(id); });
    onCommand(IDC_COMM_TEST, [this] { OnCommunicationTest(); });
    onCommand(IDC_SEARCH, [this] { OnSearch(); });
    onCommand(IDOK, [this] { OnBnClickedOk(); });
    on(WM_PORTPAGE_OK, [this](WPARAM, LPARAM) {
        OnBnClickedOk();
        return LRESULT{0};
    });
    on(WM_PORTPAGE_SEARCH, [this](WPARAM, LPARAM) {
        OnSearch();
        return LRESULT{0};
    });
}

// The pages are child windows: they go with the dialog's window, before their objects.
CAddPortDlg::~CAddPortDlg() = default;

CPortSettingsBase* CAddPortDlg::PageObject(int number) const
{
    switch (number) {
    case kPageSerial: return m_serial.get();
    case kPageParallel: return m_parallel.get();
    case kPageUsb: return m_usb.get();
    case kPageNetwork: return m_network.get();
    case kPageBluetooth: return m_bluetooth.get();
    default: return nullptr;
    }
}

void CAddPortDlg::ShowMessage(int id, unsigned kind)
{
    std::u16string text;
    if (LookupLangText(m_lang.m_mapMsg, id, &text) != 0) text.clear();
    if (m_pMessageBox) m_pMessageBox->Show(m_hWnd, kind, text, nullptr);
}

void CAddPortDlg::EnableTestAndOk(bool on)
{
    for (int id : {IDC_COMM_TEST, IDOK})
        if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on ? TRUE : FALSE);
}

BOOL CAddPortDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* localize = brokerFace<ILocalizeManager>(m_pBroker, reqif::Localize))
        localize->Load(kSection, &m_lang);
    ApplyCaptions(m_lang, m_hWnd);
    // The opener's text (its button's) stands above the language file's caption.
    if (!m_caption.empty()) SetWindowText(m_caption.c_str());
    m_pConnection = brokerFace<IConnectionManager>(m_pBroker, reqif::ConnectionManager);
    m_network->m_pBroker = m_pBroker;
    m_network->m_pMessageBox = m_pMessageBox;
    m_network->m_pWlan = m_pWlan;

    auto* info = brokerFace<IAppInfo>(m_pBroker, reqif::AppInfo);
    char16_t list[260] = {}, fallback[32] = {};
    if (info) {
        info->ReadString(u"Port", u"PortList", list, 260);
        info->ReadString(u"Port", u"DefaultPort", fallback, 32);
    }
    int defaultPage = -1;
    if (!pageNumber(fallback, defaultPage)) defaultPage = -1;
    for (int number : PageNumbersOf(list, list[0] != 0)) {
        CPortSettingsBase* page = PageObject(number);
        const UINT button = static_cast<UINT>(IDC_IF_FIRST + static_cast<int>(m_shown.size()));
        page->SetAppInfo(info);
        page->m_pPortLib = m_pConnection ? m_pConnection->GetPortLib() : nullptr;
        page->m_pLang = &m_lang;
        if (!page->CreatePage(this, kPageX, kPageY)) continue;
        page->Show(SW_HIDE);
        m_shown.push_back(page);
        m_shownWindows.push_back(page);
        SetDlgItemText(static_cast<int>(button), page->GetTitle().c_str());
        if (HWND radio = ::GetDlgItem(m_hWnd, static_cast<int>(button))) ::ShowWindow(radio, SW_SHOW);
        if (number == defaultPage) m_current = static_cast<int>(m_shown.size()) - 1;
    }
    if (m_shown.empty()) {
        EnableTestAndOk(false);
        return FALSE;
    }
    if (m_current < 0) m_current = 0;
    const int start = m_current;
    m_current = -1;
    OnInterfaceSelected(static_cast<UINT>(IDC_IF_FIRST + start));
    return TRUE;
}

void CAddPortDlg::OnInterfaceSelected(UINT id)
{
    const int index = static_cast<int>(id) - IDC_IF_FIRST;
    if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
    if (m_current >= 0) m_shown[static_cast<size_t>(m_current)]->Show(SW_HIDE);
    m_current = index;
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i)
        CheckDlgButton(IDC_IF_FIRST + i, i == index ? BST_CHECKED : BST_UNCHECKED);
    IPortSettings* page = m_shown[static_cast<size_t>(index)];
    page->Show(SW_SHOW);
    Invalidate();
    UpdateWindow();
    page->Search();
    EnableTestAndOk(page->HasPorts());
}

void CAddPortDlg::OnSearch()
{
    if (m_current < 0) return;
    IPortSettings* page = m_shown[static_cast<size_t>(m_current)];
    if (!page->Search()) ShowMessage(kNoPortFound, msgbox::kWarning);
    EnableTestAndOk(page->HasPorts());
}

bool CAddPortDlg::CheckSelectedPort()
{
    std::memset(&m_result, 0, sizeof m_result);
    if (m_current < 0) return false;
    PortEntry record{};
    m_shown[static_cast<size_t>(m_current)]->GetSelectedPort(&record);
    auto* models = brokerFace<IModelInfoManager>(m_pBroker, reqif::ModelInfo);
    if (!m_pConnection || m_pConnection->CheckPort(&record, false) != 0) {
        ShowMessage(kNoCommunication, msgbox::kWarning);
        return false;
    }
    auto* info = brokerFace<IAppInfo>(m_pBroker, reqif::AppInfo);
    const std::u16string deviceName = fieldText(record.szDeviceName);
    if (models) models->Load(info ? info->GetModelName() : deviceName);
    if (!models || !models->IsModelAvailable(deviceName.c_str())) {
        std::u16string typeName;
        m_pConnection->Open(1);
        m_pConnection->GetPrinterTypeName(typeName, true);
        m_pConnection->Close();
        if (typeName.empty()) {
            ShowMessage(kNoCommunication, msgbox::kWarning);
            return false;
        }
        if (!models || !models->IsModelAvailable(typeName.c_str())) {
            ShowMessage(kModelNotSupported, msgbox::kWarning);
            return false;
        }
        std::memset(record.szDeviceName, 0, sizeof record.szDeviceName);
        std::memcpy(record.szDeviceName, typeName.data(),
                    std::min(typeName.size(), QVC_TEXT - 1) * sizeof(WCHAR));
    }
    std::memcpy(&m_result, &record, sizeof m_result);
    return true;
}

void CAddPortDlg::OnCommunicationTest()
{
    if (CheckSelectedPort()) ShowMessage(kTestSucceeded, msgbox::kInformation);
}

void CAddPortDlg::OnBnClickedOk()
{
    bool ok = false;
    {
        ok = CheckSelectedPort();
    }
    if (ok) EndDialog(IDOK);
}
