// The Wi-Fi Direct page's view: the state of the printer's Wi-Fi Direct group (read only), and
// whether Wi-Fi Direct is on, how its address is set, the SSID after the fixed prefix and the
// group's pass phrase.
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/ExIPAddressCtrl.h"
#include "pagekit/LaterPageCtrl.h"
#include "pagekit/QVNetworkAuthFormView.h"

#include <array>
#include <string>

namespace wifidirect {
inline constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("WifiDirectPage");
constexpr UINT IDD_VIEW = kPage.dialogId;

enum : int {
    IDC_STATUS_LABEL = 1001,
    IDC_STATUS_LIST = 1002,
    IDC_ENABLE = 1003,
    IDC_ADDRESS_GROUP = 1004,
    IDC_AUTOMATIC = 1005,
    IDC_MANUAL = 1006,
    IDC_ADDRESS = 1007,
    IDC_SSID_LABEL = 1008,
    IDC_SSID = 1009,
    IDC_PASSWORD_LABEL = 1010,
    IDC_PASSWORD = 1011,
    IDC_ADDRESS_NOTE = 3100,
};

inline constexpr char kSsidPrefix[] = "DIRECT-QV-";
constexpr int kSsidPrefixLength = 10;
constexpr int kStatusRows = 8;
constexpr int kFirstRowLabel = 1001;   // "_STR" text of the first status row
// What the page takes when the printer gives no usable "_LenSpec" (the Wi-Fi page's defaults).
inline constexpr char kDefaultSsidLenSpec[] = "1,32";
inline constexpr char kDefaultPasswordLenSpec[] = "8,63";
// The host's backup function code (argument ignored).
constexpr int kBackupCode = 16;

plat::ui::DialogTemplate ViewTemplate();
}   // namespace wifidirect

// The printer's Wi-Fi Direct address: its last number is 1, in 1.0.0.1-126.255.255.1 or
// 128.0.0.1-223.255.255.1.
class CExIPCtrlWiFiDirect : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override;
    static bool IsAcceptedAddress(DWORD address);
};

struct WifiDirectSettings {
    int enable = 0;
    int acquiring = 0;   // 0 Auto, 1 Manual
    std::string address;
    std::string ssid;   // with the prefix
    std::string passPhrase;
    int ssidMin = 1, ssidMax = 32;
    int passMin = 8, passMax = 63;
};

struct WifiDirectRecord {
    bool supported = false;
    std::array<std::string, wifidirect::kStatusRows> status;
    WifiDirectSettings settings;
};

class CWiFiDirectView : public CQVNetworkAuthFormView {
    DECLARE_DYNAMIC(CWiFiDirectView)
public:
    CWiFiDirectView();
    ~CWiFiDirectView() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;

    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;
    int BackupSettings(INT_PTR) override;

    void DoDataExchange(CDataExchange* dx) override;

    // The page check: 1 in run modes 4 and 7, else 1 when the printer offers Wi-Fi Direct.
    int CheckPage();
    const WifiDirectRecord& Current() const { return m_current; }

private:
    void ApplyEnableRule();
    void ApplyAddressRule();
    void FillStatusList();
    void ApplyLimits();
    int RunMode() const;

    CListCtrl m_lstStatus;
    CButton m_chkEnable, m_rdoAutomatic, m_rdoManual;
    CExIPCtrlWiFiDirect m_ipAddress;
    CExEdit m_edtSsid, m_edtPassword;
    WifiDirectRecord m_current, m_baseline;
    bool m_bFirstUpdateDone = false;
};

class CWiFiDirectViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CWiFiDirectViewCtrl();
    int CallFunction(int code, INT_PTR data) override;
    void OnPageShown() override;
    void CreateViews() override;

protected:
    virtual CWiFiDirectView* MakeView() { return new CWiFiDirectView; }
    CWiFiDirectView* View() const;
};
