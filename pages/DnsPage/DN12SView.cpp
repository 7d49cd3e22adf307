#include "pages/DnsPage/DN12SView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/SharedAppInfo.h"

using namespace dnspage;

namespace dnspage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_DNS, 210);
    t.items = {
        DialogItem{IDC_SERVER_FRAME, ControlKind::GroupBox, u"DNS Server Settings", 7, 7, 286, 64},
        DialogItem{IDC_SERVER_AUTO, ControlKind::RadioButton, u"Automatic", 16, 20, 100, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_SERVER_MANUAL, ControlKind::RadioButton, u"Manual", 120, 20, 100, 10},
        DialogItem{IDC_SERVER1_LABEL, ControlKind::Static, u"DNS Server 1", 28, 38, 80, 8},
        DialogItem{IDC_SERVER1, ControlKind::IpAddress, u"", 112, 36, 100, 12, WS_TABSTOP | WS_GROUP},
        DialogItem{IDC_SERVER2_LABEL, ControlKind::Static, u"DNS Server 2", 28, 54, 80, 8},
        DialogItem{IDC_SERVER2, ControlKind::IpAddress, u"", 112, 52, 100, 12, WS_TABSTOP},
        DialogItem{IDC_HOST_FRAME, ControlKind::GroupBox, u"Host Name Settings", 7, 76, 286, 46},
        DialogItem{IDC_HOST_AUTO, ControlKind::RadioButton, u"Automatic", 16, 89, 100, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_HOST_MANUAL, ControlKind::RadioButton, u"Manual", 120, 89, 100, 10},
        DialogItem{IDC_HOST_LABEL, ControlKind::Static, u"Host Name", 28, 106, 80, 8},
        DialogItem{IDC_HOST, ControlKind::Edit, u"", 112, 104, 170, 12,
                   WS_BORDER | ES_READONLY | ES_AUTOHSCROLL | WS_GROUP},
        DialogItem{IDC_DOMAIN_FRAME, ControlKind::GroupBox, u"Domain Name Settings", 7, 127, 286, 46},
        DialogItem{IDC_DOMAIN_AUTO, ControlKind::RadioButton, u"Automatic", 16, 140, 100, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_DOMAIN_MANUAL, ControlKind::RadioButton, u"Manual", 120, 140, 100, 10},
        DialogItem{IDC_DOMAIN_LABEL, ControlKind::Static, u"Domain Name", 28, 157, 80, 8},
        DialogItem{IDC_DOMAIN, ControlKind::Edit, u"", 112, 155, 170, 12,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP},
        DialogItem{IDC_DDNS, ControlKind::CheckBox, u"Enable Dynamic DNS", 16, 182, 200, 10,
                   WS_TABSTOP | WS_GROUP},
    };
    return t;
}

}   // namespace dnspage

namespace {

constexpr char kBroadcast[] = "255.255.255.255";
constexpr char kNone[] = "0.0.0.0";
const std::string kServerPrefix = "Setting/TcpIpCfg/Dns/IpV4/";
const std::string kNamePrefix = "Setting/TcpIpCfg/Dns/Name/";
const std::string kDdnsKey = "Setting/TcpIpCfg/Dns/Ddns_Select";

int autoManualValue(const std::string& text) { return text == "Auto" ? 0 : text == "Manual" ? 1 : -1; }
std::string autoManualText(int value) { return value == 0 ? "Auto" : value == 1 ? "Manual" : ""; }
std::string serverKey(size_t index) { return kServerPrefix + "ServerAddr_" + std::to_string(index + 1); }

// The two numbers of a "min,max" text; false when it has fewer.
bool twoNumbers(const std::string& text, int& first, int& second)
{
    std::vector<std::string> parts;
    pagekit::SplitText(text, ',', parts);
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return false;
    pagekit::ParseRangeText(text, &first, &second);
    return true;
}

}   // namespace

CDN12SView::CDN12SView() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    for (int id : {IDC_SERVER_AUTO, IDC_SERVER_MANUAL, IDC_HOST_AUTO, IDC_HOST_MANUAL, IDC_DOMAIN_AUTO,
                   IDC_DOMAIN_MANUAL})
        onCommand(static_cast<UINT>(id), [this] { ApplyEnableRules(); });
    onCommand(IDC_DDNS, [this] { m_bDdnsTouched = true; });
}

void CDN12SView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_servers[0].SubclassDlgItem(IDC_SERVER1, this);
    m_servers[1].SubclassDlgItem(IDC_SERVER2, this);
    m_edtDomain.SubclassDlgItem(IDC_DOMAIN, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    LoadSettings();
    m_edtDomain.SetLengthLimit(m_nDomainMin, m_nDomainMax);
}

int CDN12SView::CheckPageData() { return CheckKeyReadable(kServerAutoKey); }

int CDN12SView::LoadSettings()
{
    IDeviceJsonParser* parser = nullptr;
    if (m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == pagekit::util::Ok && parser) {
        const pagekit::JsonParserRef data(parser);
        std::string text;
        auto read = [&](const std::string& key) { return data.GetText(key, text) == pagekit::util::Ok; };
        m_current.autoAddressing = read("Setting/TcpIpCfg/IpV4/Acquiring_Select") && text == "Auto";
        m_current.serverAcquisition = read(kServerAutoKey) ? pagekit::EnableTextToValue(text) : -1;
        int first = 0, count = 0;
        if (m_current.serverAddresses.empty() && read(kServerPrefix + "ServerAddrIndex_IntSpec") &&
            twoNumbers(text, first, count) && count > 0 && count <= 64)
            m_current.serverAddresses.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < m_current.serverAddresses.size(); ++i)
            m_current.serverAddresses[i] = read(serverKey(i)) ? text : std::string();
        m_current.hostAcquisition = read(kNamePrefix + "HostAcquiring_Select") ? autoManualValue(text) : -1;
        m_current.hostName = read(kNamePrefix + "Host") ? text : std::string();
        m_current.domainAcquisition =
            read(kNamePrefix + "DomainAcquiring_Select") ? autoManualValue(text) : -1;
        m_current.domainName = read(kNamePrefix + "Domain") ? text : std::string();
        int minimum = 0, maximum = 0;
        if (read(kNamePrefix + "Domain_LenSpec") && twoNumbers(text, minimum, maximum) && maximum > 0 &&
            minimum <= maximum) {
            m_nDomainMin = minimum;
            m_nDomainMax = maximum;
        }
        m_current.ddnsEnabled = read(kDdnsKey) ? pagekit::EnableTextToValue(text) : -1;
    }
    m_saved = m_current;
    return 1;
}

int CDN12SView::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    IDeviceJsonParser* parser = nullptr;
    if (!m_pDeviceInfo || m_pDeviceInfo->GetJOSNParser(kind, &parser) != pagekit::util::Ok || !parser)
        return 1;
    const pagekit::JsonParserRef out(parser);
    if (m_current.serverAcquisition != -1) {
        out.SetText(kServerAutoKey, pagekit::EnableValueToText(m_current.serverAcquisition));
        if (m_current.serverAcquisition == 0)
            for (size_t i = 0; i < m_current.serverAddresses.size(); ++i) {
                const std::string& a = m_current.serverAddresses[i];
                out.SetText(serverKey(i), a == kBroadcast ? kNone : a);
            }
    }
    if (m_current.hostAcquisition != -1)
        out.SetText(kNamePrefix + "HostAcquiring_Select", autoManualText(m_current.hostAcquisition));
    if (m_current.domainAcquisition != -1) {
        out.SetText(kNamePrefix + "DomainAcquiring_Select", autoManualText(m_current.domainAcquisition));
        if (m_current.domainAcquisition == 1) out.SetText(kNamePrefix + "Domain", m_current.domainName);
    }
    if (m_current.ddnsEnabled != -1) out.SetText(kDdnsKey, pagekit::EnableValueToText(m_current.ddnsEnabled));
    return 1;
}

void CDN12SView::ShowSettings()
{
    if (!m_hWnd) return;
    if (CWnd* automatic = GetDlgItem(IDC_SERVER_AUTO)) automatic->EnableWindow(m_current.autoAddressing);
    if (!m_current.autoAddressing) m_current.serverAcquisition = 0;
    SetChecked(IDC_SERVER_AUTO, m_current.serverAcquisition == 1);
    SetChecked(IDC_SERVER_MANUAL, m_current.serverAcquisition == 0);
    for (size_t i = 0; i < kShownServers; ++i) {
        const std::string a =
            i < m_current.serverAddresses.size() ? m_current.serverAddresses[i] : std::string();
        if (a.empty() || a == kBroadcast || a == kNone)
            m_servers[i].ClearAddress();
        else
            m_servers[i].SetWindowText(pagekit::Utf8ToWide(a).c_str());
    }
    SetChecked(IDC_HOST_AUTO, m_current.hostAcquisition == 0);
    SetChecked(IDC_HOST_MANUAL, m_current.hostAcquisition == 1);
    SetDlgItemText(IDC_HOST, pagekit::Utf8ToWide(m_current.hostName).c_str());
    SetChecked(IDC_DOMAIN_AUTO, m_current.domainAcquisition == 0);
    SetChecked(IDC_DOMAIN_MANUAL, m_current.domainAcquisition == 1);
    m_edtDomain.SetWindowText(pagekit::Utf8ToWide(m_current.domainName).c_str());
    SetChecked(IDC_DDNS, m_current.ddnsEnabled == 1);
    m_bDdnsTouched = false;
    ApplyEnableRules();
}

void CDN12SView::CollectSettings()
{
    if (!m_hWnd) return;
    if (IsChecked(IDC_SERVER_AUTO))
        m_current.serverAcquisition = 1;
    else if (IsChecked(IDC_SERVER_MANUAL))
        m_current.serverAcquisition = 0;
    if (IsChecked(IDC_SERVER_MANUAL))
        for (size_t i = 0; i < kShownServers && i < m_current.serverAddresses.size(); ++i) {
            CString text;
            m_servers[i].GetWindowText(text);
            m_current.serverAddresses[i] =
                m_servers[i].IsBlank() ? kNone : pagekit::WideToUtf8(std::u16string(text));
        }
    if (IsChecked(IDC_HOST_MANUAL))
        m_current.hostAcquisition = 1;
    else if (IsChecked(IDC_HOST_AUTO))
        m_current.hostAcquisition = 0;
    if (IsChecked(IDC_DOMAIN_MANUAL)) {
        m_current.domainAcquisition = 1;
        CString text;
        m_edtDomain.GetWindowText(text);
        m_current.domainName = pagekit::WideToUtf8(std::u16string(text));
    } else if (IsChecked(IDC_DOMAIN_AUTO)) {
        m_current.domainAcquisition = 0;
    }
    if (m_current.ddnsEnabled != -1 || m_bDdnsTouched) m_current.ddnsEnabled = IsChecked(IDC_DDNS) ? 1 : 0;
}

int CDN12SView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CDN12SView::IsModified()
{
    const DnsSettings& a = m_current;
    const DnsSettings& b = m_saved;
    if (a.serverAcquisition != b.serverAcquisition) return 1;
    if (a.serverAcquisition == 0 && a.serverAddresses != b.serverAddresses) return 1;
    if (a.hostAcquisition != b.hostAcquisition) return 1;
    if (a.domainAcquisition != b.domainAcquisition) return 1;
    if (a.domainAcquisition == 1 && a.domainName != b.domainName) return 1;
    return a.ddnsEnabled != b.ddnsEnabled ? 1 : 0;
}

bool CDN12SView::IsValid()
{
    const bool servers =
        IsChecked(IDC_SERVER_AUTO) || (m_servers[0].IsInputValid() && m_servers[1].IsInputValid());
    const bool domain = !IsChecked(IDC_DOMAIN_MANUAL) || m_edtDomain.IsInputValid();
    return servers && domain;
}

void CDN12SView::ApplyEnableRules()
{
    const bool manualServers = !IsChecked(IDC_SERVER_AUTO);
    EnableItems({IDC_SERVER1_LABEL, IDC_SERVER1, IDC_SERVER2_LABEL, IDC_SERVER2}, manualServers);
    EnableItems({IDC_HOST_LABEL}, !IsChecked(IDC_HOST_AUTO));
    EnableItems({IDC_DOMAIN_LABEL, IDC_DOMAIN}, !IsChecked(IDC_DOMAIN_AUTO));
}

void CDN12SView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    ApplyEnableRules();
    for (size_t i = 0; i < kShownServers && i < m_current.serverAddresses.size(); ++i)
        if (m_current.serverAddresses[i] == kBroadcast) m_current.serverAddresses[i] = kNone;
    m_saved = m_current;
}
