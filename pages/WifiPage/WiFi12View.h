// The Wi-Fi page's view: the band (wireless module), mode, SSID, standard, ad hoc channel, security
// type with its form, power saving, roaming and the chip mode. Every choice comes from what the
// printer declares ("_SelectSpec" and "_LenSpec" keys, region, module), or in run mode 4 from the
// model database.
#pragma once

#include "pages/WifiPage/SecurityModeForms.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/QVNetworkAuthFormView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace wifipage {
constexpr DWORD kPluginId = 0x100CD;
constexpr UINT IDD_VIEW = 101;
inline constexpr char16_t kSection[] = u"QVN_WIFI_12";

enum : int {
    IDC_BAND_LABEL = 1001,
    IDC_BAND = 1002,
    IDC_MODE_LABEL = 1003,
    IDC_MODE = 1004,
    IDC_SSID_LABEL = 1005,
    IDC_SSID_EDIT = 1006,
    IDC_SSID = 1007,
    IDC_SCAN = 1008,
    IDC_STANDARD_LABEL = 1009,
    IDC_STANDARD = 1010,
    IDC_CHANNEL_LABEL = 1011,
    IDC_CHANNEL = 1012,
    IDC_SECURITY_LABEL = 1013,
    IDC_SECURITY = 1014,
    IDC_SECURITY_GROUP = 1015,
    IDC_POWER_SAVE = 1016,
    IDC_ROAMING = 3001,
    IDC_SENSITIVITY_LABEL = 3002,
    IDC_SENSITIVITY = 3003,
    IDC_ROAMING_GROUP = 3004,
};

namespace mode {
constexpr int Infrastructure = 0;
constexpr int AdHoc = 1;
}   // namespace mode
namespace standard {
constexpr int Auto = 0;
constexpr int A = 1;
constexpr int AN = 2;
constexpr int BG = 3;
constexpr int BGN = 4;
constexpr int ANAC = 5;
}   // namespace standard

constexpr int kBandCount = 4;
constexpr int kSsidBoxLimit = 32;
inline constexpr char kDefaultSsidLenSpec[] = "1,32";

plat::ui::DialogTemplate ViewTemplate();
}   // namespace wifipage

struct WifiSettings {
    int mode = 0;
    std::string ssid;
    int standard = 0;
    int channel = 1;
    int encryption = 0;
    int powerSave = 0;
    int chipMode = 0;
    int roaming = 0;
    int sensitivity = 0;
};

struct WifiStandardEntry {
    int standard = 0;
    std::vector<int> channels;   // ad hoc only
};

struct WifiModeEntry {
    int mode = 0;
    std::vector<WifiStandardEntry> standards;
    // One per offered security type, in the printer's order; none for "None".
    struct Security {
        int encryption;
        ISecurityMode* form;
    };
    std::vector<Security> securities;
};

struct WifiBandEntry {
    int band = 0;
    std::vector<WifiModeEntry> modes;
};

class CWiFi12View : public CQVNetworkAuthFormView {
    DECLARE_DYNAMIC(CWiFi12View)
public:
    CWiFi12View();
    ~CWiFi12View() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    void MarkHostModified() override;
    int ReportWriteError(int result) override;

    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CheckAccess() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;
    int BackupSettings(INT_PTR) override;

    void DoDataExchange(CDataExchange* dx) override;

    // The page check of the controller: 1, or -8000 without the printer's SSID key.
    int CheckPage();

    // What tests read.
    const WifiSettings& Current() const { return m_current; }
    const std::vector<WifiBandEntry>& Bands() const { return m_bands; }
    ISecurityMode* ActiveForm() const { return m_pActiveForm; }
    ISecurityMode* Form(int index) const;
    int ModuleType() const { return m_nModuleType; }

protected:
    int RunMode() const;

private:
    void OnBandChange();
    void OnModeChange();
    void OnStandardChange();
    void OnSecurityChange();
    void OnSsidChosen();
    void OnSsidEdited();
    void OnScan();
    void OnRoamingClicked();

    // The band table, once, from the printer's data (or the model database in run mode 4).
    void BuildBandTable();
    void SetUpRoaming();
    bool ReadBandFlags();
    std::string ModelValue(const char* path) const;
    std::string SpecOr(const char* key, const char* otherwise) const;
    std::vector<int> ModeList(int band) const;
    void FillModeEntry(int band, WifiModeEntry& entry) const;
    void CreateForms();
    void FillBandCombo();
    int ChooseBand() const;
    bool BandFitsRecord(int bandIndex) const;
    const WifiModeEntry* ModeEntryOf(int bandIndex, int modeValue) const;
    void FillModes();
    void FillFromModeEntry();
    void FillChannels();
    void ApplySecuritySelection();
    void ApplyRoamingRule();
    bool HasBand(int band) const;
    std::u16string ComboText(int control, int value) const;

    CExComboBox m_cmbBand, m_cmbMode, m_cmbStandard, m_cmbChannel, m_cmbSecurity, m_cmbSensitivity;
    CComboBox m_cmbSsid;
    CExEdit m_edtSsid;
    CButton m_btnScan, m_chkPowerSave, m_chkRoaming;

    WifiSettings m_current, m_baseline;
    std::vector<WifiBandEntry> m_bands;
    std::array<bool, wifipage::kBandCount> m_bandFlags{};
    std::vector<std::unique_ptr<CDialog>> m_formWindows;
    std::vector<ISecurityMode*> m_forms;
    ISecurityMode* m_pActiveForm = nullptr;
    int m_nSsidMin = 1;
    int m_nSsidMax = 32;
    int m_nCurrentBand = -1;
    int m_nModuleType = -1;
    bool m_bRoamingSupported = false;
    bool m_bTableBuilt = false;
    bool m_bFirstUpdateDone = false;
};
