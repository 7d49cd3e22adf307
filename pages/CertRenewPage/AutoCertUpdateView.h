// The certificate renewal page: the printer's automatic update of its CA-signed certificates on
// or off, and an optional daily update time (AutoCertUpdateSettings.h). The page keeps what the
// printer last reported about the switch, so that the host's code 38 says whether a save switches
// the update on (the host then ends the program after its report).
#pragma once

#include "pages/CertRenewPage/AutoCertUpdateSettings.h"
#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExEdit.h"
#include "pagekit/LaterPageCtrl.h"

#include <string>

namespace certrenewpage {
constexpr UINT IDD_AUTO_CERT_UPDATE = 101;
enum : int {
    IDC_AUTO_UPDATE = 2002,
    IDC_ABOUT = 2003,
    IDC_ABOUT_RELATED = 2005,
    IDC_HOUR = 2060,
    IDC_HOUR_SPIN = 2061,
    IDC_MINUTE = 2062,
    IDC_MINUTE_SPIN = 2063,
    IDC_TIME_SELECT = 2064,
    IDC_TIME_LABEL = 2066,
    IDC_COLON = 2069,
};
inline constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("CertRenewPage");
plat::ui::DialogTemplate Template();
}   // namespace certrenewpage

class CAutoCertUpdateView : public netpages::CNetworkPageView {
public:
    CAutoCertUpdateView();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int ReadPrinterSettings() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    int FinishBatchSave(INT_PTR result) override;

    virtual int CheckPageData();
    // Code 38: 1 when the current record switches the update on against the printer's value.
    virtual int GetAutoUpdate();
    virtual void OnClickAutoUpdate();
    virtual void OnClickUpdateTime();

    const certrenewpage::AutoCertUpdateSettings& Current() const { return m_current; }
    int PrinterAutoUpdate() const { return m_printerAutoUpdate; }
    CExEdit m_hour, m_minute;

private:
    void EnableTimeControls(bool enabled);

    certrenewpage::AutoCertUpdateSettings m_current, m_saved;
    int m_printerAutoUpdate = 0;
    std::string m_shownTime = certrenewpage::kDefaultTime;   // the time ShowSettings put into the controls
    bool m_autoTouched = false, m_timeSelectTouched = false;
    bool m_bReady = false;
};

// The one-view controller with code 38 and the page's own answer to 48.
class CAutoCertUpdateViewCtrl : public netpages::COneViewPageCtrl<CAutoCertUpdateView> {
public:
    CAutoCertUpdateViewCtrl() : COneViewPageCtrl(certrenewpage::kPage) {}
    int CallFunction(int code, INT_PTR data) override;
};
