// The proxy page: whether the printer's web services reach their servers through an HTTP proxy,
// the proxy's URL, port, user ID and password (in the embedded server-authentication form, sealed),
// and, per service the printer has, whether that service uses the proxy (rows of a setting list).
// A use-proxy value the printer did not report as "ON" or "OFF" stays unknown and is not written
// until the user chooses it. The page adds no administrator password to the request.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/NetworkEdits.h"
#include "pagekit/ServerAuthenticationForm.h"
#include "pagekit/SettingListCtrl.h"

#include <array>
#include <string>

namespace proxypage {
constexpr UINT IDD_PROXY_INFO = 104;
enum : int {
    IDC_USE_PROXY = 2001,
    IDC_SERVER_FRAME = 2002,
    IDC_URL_LABEL = 2003,
    IDC_URL = 2004,
    IDC_PORT_LABEL = 2005,
    IDC_PORT = 2006,
    IDC_PORT_SPIN = 2007,
    IDC_SERVICES_LABEL = 2008,
    IDC_SERVICES = 2009,
    IDC_URL_HINT = 2010,
};
constexpr int kServices = 6;
constexpr int kFormX = 39;
constexpr int kFormY = 96;
constexpr int kMaxUrlLength = 1024;
inline constexpr char kUrlKey[] = "Setting/ProxyInfo/Url";
inline constexpr char kPortKey[] = "Setting/ProxyInfo/Port";
inline constexpr char kIdKey[] = "Setting/ProxyInfo/ID";
inline constexpr char kPasswordKey[] = "Setting/ProxyInfo/Password";
struct Service {
    const char* group;
    int rowTextId;
};
// In the record's order.
inline constexpr Service kServiceTable[kServices] = {
    {"WebContentsUpdater", 4000},    {"ServerPullPrint", 4010},        {"StatusNotification", 4020},
    {"PrintDataNotification", 4030}, {"DeviceDataNotification", 4040}, {"Cloud", 4050},
};
plat::ui::DialogTemplate Template();
// The library's constants (it is not one of the framework's later page libraries).
inline constexpr pagekit::LaterPage kPage{"ProxyPage",
                                          "CProxyInfoView",
                                          0x1006A,
                                          IDD_PROXY_INFO,
                                          u"QVI_PROXY_INFO_DLL",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
}   // namespace proxypage

struct ProxySettings {
    int proxyEnabled = 0;
    std::string url;
    int port = 80;
    std::array<int, proxypage::kServices> useProxy{-1, -1, -1, -1, -1, -1};   // 1 "ON", 0 "OFF", -1 not known
};

// The service list: notes which rows the user edited.
class CProxyServiceList : public CSettingListCtrl {
public:
    void OnItemChanged() override;
    std::array<bool, proxypage::kServices> edited{};
    std::array<int, proxypage::kServices> serviceOfRow{-1, -1, -1, -1, -1, -1};
};

class CProxyInfoView : public netpages::CNetworkPageView {
public:
    CProxyInfoView();
    ~CProxyInfoView() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;

    virtual int CheckPageData();
    void ApplyEnableRules();

    const ProxySettings& Current() const { return m_current; }
    bool IsPresent(int service) const { return m_present[static_cast<size_t>(service)]; }
    CEditUrl m_edtUrl;
    CExEdit m_edtPort;
    CProxyServiceList m_list;
    std::array<CComboBoxListItem, proxypage::kServices> m_rows;
    CServerAuthenticationForm m_form;

private:
    ProxySettings m_current, m_saved;
    std::array<bool, proxypage::kServices> m_present{};
    std::array<bool, proxypage::kServices> m_listed{};
    bool m_bAnyPresent = false;
    bool m_bReady = false;
};

class CProxyInfoViewCtrl : public netpages::COneViewPageCtrl<CProxyInfoView> {
public:
    CProxyInfoViewCtrl() : COneViewPageCtrl(proxypage::kPage) {}
};
