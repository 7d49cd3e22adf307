// The Bonjour (multicast DNS) page: Bonjour on or off, the Bonjour printer name and the wide-area
// option, with the Bonjour name and location the printer reports shown read-only. Values the
// printer did not report, or reported as a text outside "Enable"/"Disable", stay unknown and are
// left out of the request until the user sets them. The page adds no administrator password.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"

#include <string>

namespace bonjourpage {
constexpr UINT IDD_BONJOUR = 101;
enum : int {
    IDC_ENABLE = 1001,
    IDC_NAME_LABEL = 1002,
    IDC_NAME = 1003,
    IDC_PRINTER_NAME_LABEL = 1004,
    IDC_PRINTER_NAME = 1005,
    IDC_LOCATION_LABEL = 1006,
    IDC_LOCATION = 1007,
    IDC_WIDE_AREA_LABEL = 1008,
    IDC_WIDE_AREA = 1009,
};
inline constexpr char kPrefix[] = "Setting/BonjourCfg/";
constexpr int kDefaultMinLength = 1;
constexpr int kDefaultMaxLength = 41;
plat::ui::DialogTemplate Template();
}   // namespace bonjourpage

struct BonjourSettings {
    int enabled = -1;   // 1 "Enable", 0 "Disable", -1 not known
    std::string name, printerName, location;
    int wideArea = -1;
};

// Digits, letters, space, "(", ")" and "-"; a name begins with a letter or one of the four.
class CEditBonjourPrinterName : public CExEdit {
public:
    CEditBonjourPrinterName();
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsInputValid() override;
    static bool IsNameText(std::u16string_view text);
};

class CBonjour12View : public netpages::CNetworkPageView {
public:
    CBonjour12View();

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
    virtual void OnClickEnableBonjour();
    virtual void EnableSettingControls(bool enabled);

    const BonjourSettings& Current() const { return m_current; }
    bool Found() const { return m_bFound; }
    CEditBonjourPrinterName m_edtPrinterName;
    CExComboBox m_cmbWideArea;

private:
    bool LoadBonjourSettings(BonjourSettings& record);

    BonjourSettings m_current, m_saved;
    bool m_bFound = false;
    bool m_bEnableTouched = false;
    int m_nMinLength = bonjourpage::kDefaultMinLength;
    int m_nMaxLength = bonjourpage::kDefaultMaxLength;
    bool m_bReady = false;
};

class CBonjour12ViewCtrl : public netpages::COneViewPageCtrl<CBonjour12View> {
public:
    CBonjour12ViewCtrl() : COneViewPageCtrl(pagekit::laterPage("BonjourPage")) {}
};
