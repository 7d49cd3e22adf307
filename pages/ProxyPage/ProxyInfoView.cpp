/*
 * Loads, shows, collects and writes the proxy settings, with m_current as the record in the
 * middle. LoadSettings fills it from the printer's data, ShowSettings puts it into the controls,
 * CollectSettings takes it back and BuildRequest writes it out; CommitSettings copies it to
 * m_saved, the copy IsModified compares it with. OnInitialUpdate must run first, since it finds
 * out which services the printer has and which get a row, and the later steps rely on both. The
 * user ID and password live in the embedded form, which is called along at each of these steps.
 */
#include "pages/ProxyPage/ProxyInfoView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/ServiceKeyPaths.h"
#include "utility/include/SharedAppInfo.h"

#include <string>

using namespace proxypage;

namespace proxypage {

// The up-down control has no automatic buddy style, so OnInitialUpdate ties it to the port field
// by hand. UDS_NOTHOUSANDS keeps a port such as 3128 free of a separator, which the digits-only
// field could not take as typed input.
plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_PROXY_INFO, 210);
    t.cx = 398;   // room for the authentication form (342 units)
    // The server-authentication form sits at (39, 96) pixels, between the hint and the port.
    t.items = {
        DialogItem{IDC_USE_PROXY, ControlKind::CheckBox, u"Use a proxy server", 7, 7, 200, 10, WS_TABSTOP},
        DialogItem{IDC_SERVER_FRAME, ControlKind::GroupBox, u"Proxy server", 7, 20, 384, 100},
        DialogItem{IDC_URL_LABEL, ControlKind::Static, u"URL", 16, 34, 60, 8},
        DialogItem{IDC_URL, ControlKind::Edit, u"", 75, 32, 210, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDC_URL_HINT, ControlKind::Static, u"", 75, 46, 210, 8},
        DialogItem{IDC_PORT_LABEL, ControlKind::Static, u"Port", 26, 102, 45, 8},
        DialogItem{IDC_PORT, ControlKind::Edit, u"", 75, 100, 50, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER},
        DialogItem{IDC_PORT_SPIN, ControlKind::UpDown, u"", 125, 100, 10, 12,
                   UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
        DialogItem{IDC_SERVICES_LABEL, ControlKind::Static, u"", 7, 126, 384, 8},
        DialogItem{IDC_SERVICES, ControlKind::ListView, u"", 7, 136, 286, 70,
                   LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP},
    };
    return t;
}

}   // namespace proxypage

namespace {

// The services' keys, in the record's order.
using KeyPath = std::string (*)();
// A service's number indexes this table, kUseProxyKeys, kServiceTable and the page's per-service
// arrays alike, so a new service must take the same place in all of them.
constexpr KeyPath kActiveKeys[kServices] = {
    pagekit::KeyPathWebContentsUpdaterActive,     pagekit::KeyPathServerPullPrintActive,
    pagekit::KeyPathStatusNotificationActive,     pagekit::KeyPathPrintDataNotificationActive,
    pagekit::KeyPathDeviceDataNotificationActive, pagekit::KeyPathCloudActive,
};
constexpr KeyPath kUseProxyKeys[kServices] = {
    pagekit::KeyPathWebContentsUpdaterUseProxy,     pagekit::KeyPathServerPullPrintUseProxy,
    pagekit::KeyPathStatusNotificationUseProxy,     pagekit::KeyPathPrintDataNotificationUseProxy,
    pagekit::KeyPathDeviceDataNotificationUseProxy, pagekit::KeyPathCloudUseProxy,
};
std::string activeKey(int service) { return kActiveKeys[service](); }
std::string useProxyKey(int service) { return kUseProxyKeys[service](); }
// Only the two exact texts count. Other text, such as "maybe" or an empty value, gives -1, which
// BuildRequest leaves out.
int useProxyValue(const std::string& text)
{
    return text == pagekit::OnOffText(1) ? 1 : text == pagekit::OnOffText(0) ? 0 : -1;
}
// Numbers of the services that OnInitialUpdate treats specially; they must follow the order of
// kServiceTable.
constexpr int kServerPull = 1;
constexpr int kStatusNotification = 2;
constexpr int kDeviceDataNotification = 4;
// The order in which the printer's data is asked for the services' presence.
constexpr int kPresenceOrder[kServices] = {1, 2, 0, 3, 4, 5};

}   // namespace

// Rows are numbered without gaps while services are not, so the edited row is translated first.
// With services 1, 2 and 5 listed, an edit in row 2 sets edited[5]. Rows without a service hold -1
// and are passed over.
void CProxyServiceList::OnItemChanged()
{
    const int row = GetEditRow();
    if (row >= 0 && row < static_cast<int>(serviceOfRow.size()) &&
        serviceOfRow[static_cast<size_t>(row)] >= 0)
        edited[static_cast<size_t>(serviceOfRow[static_cast<size_t>(row)])] = true;
    CSettingListCtrl::OnItemChanged();
}

CProxyInfoView::CProxyInfoView() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    onCommand(IDC_USE_PROXY, [this] { ApplyEnableRules(); });
}

CProxyInfoView::~CProxyInfoView() = default;

void CProxyInfoView::OnInitialUpdate()
{
    // A second call would subclass the controls and add the rows again.
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_edtUrl.SubclassDlgItem(IDC_URL, this);
    m_edtUrl.SetLengthLimit(-1, kMaxUrlLength);
    m_edtPort.SubclassDlgItem(IDC_PORT, this);
    m_edtPort.SetInputFlags(kExEditDigitsOnly);
    m_list.SubclassDlgItem(IDC_SERVICES, this);
    ApplyCaptions(m_pageTexts, m_hWnd);

    // A service is present when its Active key can be read; the value itself is not looked at. In
    // the Reserved4 run mode the device data service counts as present without its key being asked
    // for.
    for (int service : kPresenceOrder) {
        std::string text;
        m_present[static_cast<size_t>(service)] =
            (service == kDeviceDataNotification && RunMode() == runmode::Reserved4) ||
            ReadHeld(activeKey(service), text);
        if (m_present[static_cast<size_t>(service)]) m_bAnyPresent = true;
    }

    SetListColumns(m_pageTexts, m_hWnd);
    int row = 0;
    for (int service = 0; service < kServices; ++service) {
        // These two get a row even when the printer does not report them. BuildRequest still tests
        // m_present, so such a row is shown but never written.
        const bool always = service == kServerPull || service == kStatusNotification;
        if (!always && !m_present[static_cast<size_t>(service)]) continue;
        CComboBoxListItem& item = m_rows[static_cast<size_t>(service)];
        // The row number advances only after a row has really been added. A failed Create
        // therefore leaves no gap between the list's rows and serviceOfRow.
        if (!item.Create(kServiceTable[service].rowTextId, &m_list, m_pageTexts)) continue;
        m_list.AddItem(&item);
        m_listed[static_cast<size_t>(service)] = true;
        m_list.serviceOfRow[static_cast<size_t>(row++)] = service;
    }
    m_list.Build();

    m_form.SetKeys(pagekit::KeyPathProxyInfoId(), pagekit::KeyPathProxyInfoPassword());
    m_form.CreateForm(this);
    const SharedAppInfo* block = SharedInfo();
    // Without the shared block the form gets an empty folder and US English (0x409).
    m_form.Init(block ? std::u16string(block->szLangFolder) : std::u16string(),
                block ? block->nLangId : 0x409, m_pDeviceInfo);
    m_form.MoveTo(kFormX, kFormY);

    if (RunMode() == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
    m_edtPort.SetRange(0, 65535);
    if (CWnd* spin = GetDlgItem(IDC_PORT_SPIN)) {
        ::SendMessageW(spin->m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edtPort.m_hWnd), 0);
        ::SendMessageW(spin->m_hWnd, UDM_SETRANGE32, 0, 65535);
        ::SendMessageW(spin->m_hWnd, UDM_SETPOS32, 0, 80);
    }
}

// The URL key stands for the whole page: if the printer does not report it, the page is not
// listed.
int CProxyInfoView::CheckPageData() { return CheckKeyReadable(kUrlKey); }

// The printer's data has no switch of its own for the proxy: a URL that is not empty means on. The
// URL is cleared first so that a failed read cannot keep the one loaded before.
int CProxyInfoView::LoadSettings()
{
    m_current.url.clear();
    ReadHeld(kUrlKey, m_current.url);
    m_current.proxyEnabled = m_current.url.empty() ? 0 : 1;
    std::string text;
    m_current.port = 80;
    if (ReadHeld(kPortKey, text)) {
        char* end = nullptr;
        const long port = std::strtol(text.c_str(), &end, 10);
        // Text without leading digits, or a number outside 0 to 65535, leaves the port at 80:
        // "abc" and "70000" both give 80. Text after the digits is ignored, so "8080x" gives 8080.
        if (end != text.c_str() && port >= 0 && port <= 65535) m_current.port = static_cast<int>(port);
    }
    m_form.LoadSettings();
    for (int service = 0; service < kServices; ++service)
        m_current.useProxy[static_cast<size_t>(service)] =
            ReadHeld(useProxyKey(service), text) ? useProxyValue(text) : -1;
    return 1;
}

int CProxyInfoView::BuildRequest(int kind)
{
    // An empty URL switches the proxy off; the rest then stays as the printer has it.
    pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kUrlKey,
                               m_current.proxyEnabled == 1 ? m_current.url : "");
    if (m_current.proxyEnabled != 1) return 1;
    pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kPortKey, pagekit::IntToDecimalText(m_current.port));
    m_form.BuildRequest(kind);
    for (int service = 0; service < kServices; ++service) {
        // With service 1 at 1, service 2 at 0 and service 5 at -1, all present, the request gets
        // "ON" for the first, "OFF" for the second and no key for the third.
        const int value = m_current.useProxy[static_cast<size_t>(service)];
        if (!m_present[static_cast<size_t>(service)] || value == -1) continue;
        pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, useProxyKey(service), pagekit::OnOffText(value));
    }
    return 1;
}

void CProxyInfoView::ShowSettings()
{
    if (!m_hWnd) return;
    SetChecked(IDC_USE_PROXY, m_current.proxyEnabled == 1);
    m_edtUrl.SetWindowText(pagekit::Utf8ToWide(m_current.url).c_str());
    if (CWnd* spin = GetDlgItem(IDC_PORT_SPIN)) ::SendMessageW(spin->m_hWnd, UDM_SETPOS32, 0, m_current.port);
    m_form.ShowSettings();
    for (int service = 0; service < kServices; ++service)
        if (m_listed[static_cast<size_t>(service)])
            m_rows[static_cast<size_t>(service)].SetValue(m_current.useProxy[static_cast<size_t>(service)]);
    // The rows now hold loaded values. A flag left set would let CollectSettings take a row's
    // value for a service whose setting is still unknown.
    m_list.edited = {};
    m_list.RefreshAll();
}

void CProxyInfoView::CollectSettings()
{
    if (!m_hWnd) return;
    SetFocus();   // an open row editor ends its edit
    m_current.proxyEnabled = IsChecked(IDC_USE_PROXY) ? 1 : 0;
    CString url;
    m_edtUrl.GetWindowText(url);
    // Switched off, the record keeps no URL, just as LoadSettings leaves it for a printer without
    // one. Whatever is still typed in the field is dropped.
    m_current.url = m_current.proxyEnabled == 1 ? pagekit::WideToUtf8(std::u16string(url)) : std::string();
    // The port comes from the up-down control, which UDS_SETBUDDYINT links to the text of the
    // field.
    if (CWnd* spin = GetDlgItem(IDC_PORT_SPIN))
        m_current.port = static_cast<int>(::SendMessageW(spin->m_hWnd, UDM_GETPOS32, 0, 0));
    for (int service = 0; service < kServices; ++service) {
        const size_t s = static_cast<size_t>(service);
        // A value not known stays unknown until the user chooses one in its row.
        if (!m_listed[s] || (m_current.useProxy[s] == -1 && !m_list.edited[s])) continue;
        m_current.useProxy[s] = m_rows[s].GetValue();
    }
    m_form.CollectSettings();
}

int CProxyInfoView::CommitSettings()
{
    m_form.CommitSettings();
    m_saved = m_current;
    m_list.edited = {};
    return 1;
}

// Compares the record and not the controls, so CollectSettings has to run before it. When the
// proxy is off now and was off before, differences in port, credentials or services do not count,
// because BuildRequest would write none of them.
int CProxyInfoView::IsModified()
{
    if (m_current.proxyEnabled != m_saved.proxyEnabled) return 1;
    if (m_current.proxyEnabled == 0) return 0;
    if (m_current.url != m_saved.url || m_current.port != m_saved.port ||
        m_current.useProxy != m_saved.useProxy)
        return 1;
    return m_form.IsModified();
}

bool CProxyInfoView::IsValid()
{
    if (!IsChecked(IDC_USE_PROXY)) return true;
    // The form is collected here so that its check sees what is typed now, even if CollectSettings
    // has not run.
    m_form.CollectSettings();
    return m_edtUrl.IsInputValid() && m_form.IsValid();
}

void CProxyInfoView::ApplyEnableRules()
{
    const bool on = IsChecked(IDC_USE_PROXY);
    EnableItems({IDC_URL_LABEL, IDC_URL, IDC_URL_HINT, IDC_PORT_LABEL, IDC_PORT, IDC_PORT_SPIN}, on);
    // With no service present the list is hidden, although its two fixed rows still exist.
    EnableItems({IDC_SERVICES_LABEL, IDC_SERVICES}, on && m_bAnyPresent);
    ShowItems({IDC_SERVICES_LABEL, IDC_SERVICES}, m_bAnyPresent);
    m_form.Enable(on);
}

void CProxyInfoView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    m_form.MarkSaved();
    m_list.RefreshAll();
    // Otherwise these rules run only on a click of the check box, so activation applies them to
    // the state the box already has.
    ApplyEnableRules();
    // Makes the current record the saved one, so that IsModified counts changes from this
    // activation.
    CommitSettings();
}
