// The Ethernet page: how the printer's wired port negotiates its link (automatically, or one fixed
// speed and duplex mode) and, on models with "Support/FW12", IEEE 802.3az energy-efficient
// Ethernet. A link mode the printer did not report, or reported as a text outside the five mode
// texts (compared exactly), stays unknown: no choice is shown and nothing is written for it until
// the user chooses.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExComboBox.h"

#include <string>

namespace ethernetpage {
constexpr UINT IDD_ETHERNET = 101;
enum : int {
    IDC_LINK_FRAME = 2001,
    IDC_AUTOMATIC = 2002,
    IDC_MANUAL = 2003,
    IDC_LINK_MODE = 2004,
    IDC_EEE = 2005,
    IDC_EEE_FRAME = 2006,
};
inline constexpr char kLinkModeKey[] = "Setting/EthCfg/PhyLayer_Select";
inline constexpr char kEnergyEfficientKey[] = "Setting/EthCfg/EnergyEfficient_Select";
plat::ui::DialogTemplate Template();
// 0 "Auto", 1 to 4 the fixed modes; -1 for any other text.
int LinkModeTextToValue(const std::string& text);
// The empty text outside 0 to 4.
std::string LinkModeValueToText(int value);
}   // namespace ethernetpage

struct EthernetSettings {
    int linkMode = -1;          // -1 not known
    int energyEfficient = -1;   // 0 off, 1 on; -1 not known or not offered
};

class CEthernetView : public netpages::CNetworkPageView {
public:
    CEthernetView();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;

    virtual int CheckPageData();
    virtual void OnClickLinkMode(int id);

    const EthernetSettings& Current() const { return m_current; }
    CExComboBox m_cmbLinkMode, m_cmbEnergyEfficient;

private:
    EthernetSettings m_current, m_saved;
    bool m_bReady = false;
};

class CEthernetViewCtrl : public netpages::COneViewPageCtrl<CEthernetView> {
public:
    CEthernetViewCtrl() : COneViewPageCtrl(pagekit::laterPage("EthernetPage")) {}
};
