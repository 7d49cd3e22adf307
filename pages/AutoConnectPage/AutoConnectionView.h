// The automatic-connection page: whether the printer's data sharing connects by itself
// ("Setting/PrinterDataSharing/Activation/Auto"). A text other than "Enable" or "Disable", or a key
// that cannot be read, leaves the setting unknown: neither button is chosen and nothing is
// written until the user chooses. The page adds no administrator password to the request.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

namespace autoconnpage {
constexpr UINT IDD_AUTO_CONNECTION = 101;
enum : int { IDC_FRAME = 1201, IDC_ENABLE = 1202, IDC_DISABLE = 1203 };
inline constexpr char kAutoKey[] = "Setting/PrinterDataSharing/Activation/Auto";
plat::ui::DialogTemplate Template();
}   // namespace autoconnpage

class CAutoConnectionView : public netpages::CNetworkPageView {
public:
    CAutoConnectionView();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;

    virtual int CheckPageData();

    int Current() const { return m_current; }

private:
    int m_current = -1;   // 1 "Enable", 0 "Disable", -1 not known
    int m_saved = -1;
    bool m_bReady = false;
};

class CAutoConnectionViewCtrl : public netpages::COneViewPageCtrl<CAutoConnectionView> {
public:
    CAutoConnectionViewCtrl() : COneViewPageCtrl(pagekit::laterPage("AutoConnectPage")) {}
};
