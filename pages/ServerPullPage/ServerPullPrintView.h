// The server-fetch printing page: the printer polls up to three servers for print jobs (each a
// server form: used, URL, interval), with the shared settings of the server services and, on
// models for Japan only ("QV-z/Spooler/JpnOnly"), the cut reserve time-out. The service needs the
// print web service: before a store the page asks, after the administrator's password, whether to
// go on when the print web-service page names the services that use it, and every build with the
// service on asks that page to switch itself on (code 5).
#pragma once

#include "pages/ServerPullPage/ServerSettingForm.h"
#include "pages/common/ServerServiceView.h"

#include "pagekit/ServiceKeyPaths.h"

#include <array>
#include <memory>

namespace serverpullpage {
constexpr UINT IDD_SERVER_PULL = 101;
enum : int {
    IDC_ENABLE = 2001,
    IDC_FRAME = 2002,
    IDC_URL_HINT = 2003,
    IDC_URL_ENCODE_LABEL = 2004,
    IDC_URL_ENCODE = 2005,
    IDC_NAME_LABEL = 2008,
    IDC_NAME = 2009,
    IDC_TIMEOUT_LABEL = 2010,
    IDC_TIMEOUT = 2011,
    IDC_TIMEOUT_SPIN = 2012,
    IDC_TIMEOUT_UNIT = 2013,
    IDC_USE_AUTH_LABEL = 2014,
    IDC_USE_AUTH = 2015,
};
constexpr int kServers = 3;
constexpr int kMinTimeout = 2;
constexpr int kMaxTimeout = 60;
// The servers' forms and the authentication form, at these points of the page (pixels).
inline constexpr POINT kServerAt[kServers] = {{27, 29}, {27, 87}, {27, 144}};
inline constexpr char kJapanOnlyKey[] = "QV-z/Spooler/JpnOnly";
inline constexpr char kDestinationKey[] = "PrinterSpec/Spec/Destination";
// The page's text that ends the question in Japanese.
constexpr int kJapaneseNote = 1002;
constexpr int kJapanese = 0x411;
inline constexpr int kFollowSwitch[] = {
    IDC_URL_HINT, IDC_URL_ENCODE_LABEL, IDC_URL_ENCODE,   IDC_NAME_LABEL,     IDC_NAME,    IDC_TIMEOUT_LABEL,
    IDC_TIMEOUT,  IDC_TIMEOUT_SPIN,     IDC_TIMEOUT_UNIT, IDC_USE_AUTH_LABEL, IDC_USE_AUTH};
inline constexpr serverservice::ServerServiceRow kRow{.library = "ServerPullPage",
                                                      .group = pagekit::kServerPullPrintGroup,
                                                      .switchId = IDC_ENABLE,
                                                      .urlEncodeId = IDC_URL_ENCODE,
                                                      .nameId = IDC_NAME,
                                                      .useAuthenticationId = IDC_USE_AUTH,
                                                      .formX = 27,
                                                      .formY = 222,
                                                      .formLayout = serverauth::Layout::Wide,
                                                      .followSwitch = kFollowSwitch};
plat::ui::DialogTemplate Template();
}   // namespace serverpullpage

class CServerPullPrintView : public netpages::CServerServiceView {
public:
    CServerPullPrintView();
    ~CServerPullPrintView() override;

    // The administrator's password first (-5000 when refused); then, with the service on, the
    // question when the print web-service page names services that use it (No: 100).
    int CheckAccess() override;

    int CutReserveTimeout() const { return m_timeout; }
    CServerSettingForm* Server(int index) const { return m_servers[static_cast<size_t>(index)].get(); }

    CExEdit m_edtTimeout;

protected:
    void InitOwnControls() override;
    void LoadOwn() override;
    int BuildBeforeForm(int kind) override;
    int BuildAfterName(int kind) override;
    void ShowOwn() override;
    void CollectOwn() override;
    void CommitOwn() override;
    void MarkOwnSaved() override;
    bool OwnModified() override;
    bool OwnValid() override;
    void EnableOwn(bool enabled) override;

private:
    bool JapanOnlyModel() const;

    std::array<std::unique_ptr<CServerSettingForm>, serverpullpage::kServers> m_servers;
    int m_timeout = serverpullpage::kMinTimeout;
    int m_savedTimeout = serverpullpage::kMinTimeout;
};

class CServerPullPrintViewCtrl : public netpages::COneViewPageCtrl<CServerPullPrintView> {
public:
    CServerPullPrintViewCtrl() : COneViewPageCtrl(pagekit::laterPage("ServerPullPage")) {}
};
