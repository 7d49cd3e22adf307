// The status-notification page: the printer reports its status to one server at an interval, with
// the shared settings of the server services (URL encoding, name, server authentication and the
// sealed ID and password).
#pragma once

#include "pages/common/ServerServiceView.h"

#include "pagekit/NetworkEdits.h"
#include "pagekit/ServiceKeyPaths.h"

namespace statusnotifypage {
constexpr UINT IDD_STATUS_NOTIFICATION = 103;
enum : int {
    IDC_FRAME = 2001,
    IDC_ENABLE = 2002,
    IDC_SERVER_FRAME = 2003,
    IDC_URL_LABEL = 2004,
    IDC_URL = 2005,
    IDC_INTERVAL_LABEL = 2006,
    IDC_INTERVAL = 2007,
    IDC_INTERVAL_SPIN = 2008,
    IDC_INTERVAL_UNIT = 2009,
    IDC_URL_HINT = 2010,
    IDC_URL_ENCODE_LABEL = 2011,
    IDC_URL_ENCODE = 2012,
    IDC_NAME_LABEL = 2015,
    IDC_NAME = 2016,
    IDC_USE_AUTH_LABEL = 2017,
    IDC_USE_AUTH = 2018,
};
constexpr int kMaxUrlLength = 1024;
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 86400;
constexpr int kDefaultInterval = 5;
inline constexpr int kFollowSwitch[] = {
    IDC_URL_LABEL,     IDC_URL,           IDC_INTERVAL_LABEL, IDC_INTERVAL,
    IDC_INTERVAL_SPIN, IDC_INTERVAL_UNIT, IDC_URL_HINT,       IDC_URL_ENCODE_LABEL,
    IDC_URL_ENCODE,    IDC_NAME_LABEL,    IDC_NAME,           IDC_USE_AUTH_LABEL,
    IDC_USE_AUTH};
inline constexpr serverservice::ServerServiceRow kRow{.library = "StatusNotifyPage",
                                                      .group = pagekit::kStatusNotificationGroup,
                                                      .switchId = IDC_ENABLE,
                                                      .urlEncodeId = IDC_URL_ENCODE,
                                                      .nameId = IDC_NAME,
                                                      .useAuthenticationId = IDC_USE_AUTH,
                                                      .formX = 39,
                                                      .formY = 96,
                                                      .formLayout = serverauth::Layout::Standard,
                                                      .followSwitch = kFollowSwitch};
plat::ui::DialogTemplate Template();
}   // namespace statusnotifypage

class CStatusNotificationView : public netpages::CServerServiceView {
public:
    CStatusNotificationView();

    const std::string& Url() const { return m_url; }
    int Interval() const { return m_interval; }

    CEditUrl m_edtUrl;
    CExEdit m_edtInterval;

protected:
    void InitOwnControls() override;
    void LoadOwn() override;
    int BuildAfterName(int kind) override;
    void ShowOwn() override;
    void CollectOwn() override;
    void CommitOwn() override;
    bool OwnModified() override;
    bool OwnValid() override;

private:
    std::string m_url, m_savedUrl;
    int m_interval = statusnotifypage::kDefaultInterval;
    int m_savedInterval = statusnotifypage::kDefaultInterval;
};

class CStatusNotificationViewCtrl : public netpages::COneViewPageCtrl<CStatusNotificationView> {
public:
    CStatusNotificationViewCtrl() : COneViewPageCtrl(pagekit::laterPage("StatusNotifyPage")) {}
};
