// The DNS page: whether the printer takes its DNS server addresses automatically (offered only
// while it takes its IPv4 address automatically) or uses the ones given, whether its host name and
// domain name are set automatically, the domain name, and dynamic DNS. The form shows at most two
// server addresses; further ones the printer reports are written back as they were. Values the
// printer did not report, or reported outside their vocabulary, stay unknown and unwritten.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/NetworkEdits.h"

#include <string>
#include <vector>

namespace dnspage {
constexpr UINT IDD_DNS = 101;
enum : int {
    IDC_SERVER_FRAME = 1000,
    IDC_SERVER_AUTO = 1001,
    IDC_SERVER_MANUAL = 1002,
    IDC_SERVER1_LABEL = 1003,
    IDC_SERVER1 = 1004,
    IDC_SERVER2_LABEL = 1005,
    IDC_SERVER2 = 1006,
    IDC_HOST_FRAME = 1100,
    IDC_HOST_AUTO = 1101,
    IDC_HOST_MANUAL = 1102,
    IDC_HOST_LABEL = 1103,
    IDC_HOST = 1104,
    IDC_DOMAIN_FRAME = 1201,
    IDC_DOMAIN_AUTO = 1202,
    IDC_DOMAIN_MANUAL = 1203,
    IDC_DOMAIN_LABEL = 1204,
    IDC_DOMAIN = 1205,
    IDC_DDNS = 1300,
};
constexpr size_t kShownServers = 2;
constexpr int kDefaultDomainMin = 1;
constexpr int kDefaultDomainMax = 253;
inline constexpr char kServerAutoKey[] = "Setting/TcpIpCfg/Dns/IpV4/AcquireServerAddrAuto_Select";
plat::ui::DialogTemplate Template();
inline constexpr pagekit::LaterPage kPage{"DnsPage",
                                          "CDN12SView",
                                          0x100CA,
                                          IDD_DNS,
                                          u"QVN_DNS12",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
}   // namespace dnspage

struct DnsSettings {
    bool autoAddressing = false;
    int serverAcquisition = -1;   // 1 automatic, 0 the addresses given
    std::vector<std::string> serverAddresses;
    int hostAcquisition = -1;   // 0 automatic, 1 manual
    std::string hostName;
    int domainAcquisition = -1;   // 0 automatic, 1 manual
    std::string domainName;
    int ddnsEnabled = -1;
};

class CDN12SView : public netpages::CNetworkPageView {
public:
    CDN12SView();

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

    const DnsSettings& Current() const { return m_current; }
    CExIPCtrlServer2 m_servers[dnspage::kShownServers];
    CEditFQDN m_edtDomain;

private:
    DnsSettings m_current, m_saved;
    int m_nDomainMin = dnspage::kDefaultDomainMin;
    int m_nDomainMax = dnspage::kDefaultDomainMax;
    bool m_bDdnsTouched = false;
    bool m_bReady = false;
};

class CDNS12ViewCtrl : public netpages::COneViewPageCtrl<CDN12SView> {
public:
    CDNS12ViewCtrl() : COneViewPageCtrl(dnspage::kPage) {}
};
