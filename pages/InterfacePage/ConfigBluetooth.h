// The Bluetooth pane of the interface page (dialog 500): the BD address, the device name and the
// passkey (each edited in CBTInputDlg), automatic re-connection with iOS devices, the security
// level and the communication interval during power saving. Its values are the Bluetooth fields of
// the page's block; CBluetoothSettings reads and writes them, the pane shows them.
#pragma once

#include "pages/InterfacePage/BTInputDlg.h"
#include "pages/InterfacePage/BluetoothLogic.h"
#include "pages/InterfacePage/ConfigPort.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/LangResMgr.h"

#include <functional>

namespace interfacepage {

constexpr UINT IDD_FORM_CONFIG_BLUETOOTH = 500;
inline constexpr char16_t kBluetoothSection[] = u"IDD_FORM_CONFIG_BLUETOOTH";
enum : int {
    IDC_BT_INFO_GROUP = 5000,
    IDC_BT_ADDRESS_LABEL = 5001,
    IDC_BT_ADDRESS = 5002,
    IDC_BT_SETTINGS_GROUP = 5003,
    IDC_BT_NAME_LABEL = 5004,
    IDC_BT_NAME = 5005,
    IDC_BT_NAME_EDIT = 5006,
    IDC_BT_PASSKEY_LABEL = 5007,
    IDC_BT_PASSKEY = 5008,
    IDC_BT_PASSKEY_EDIT = 5009,
    IDC_BT_RECONNECT_LABEL = 5016,
    IDC_BT_RECONNECT = 5017,
    IDC_BT_NO_SETTING = 5019,
    IDC_BT_SECURITY_LABEL = 5020,
    IDC_BT_SECURITY = 5021,
    IDC_BT_SECURITY_TEXT = 5022,
    IDC_BT_LOW_POWER_LABEL = 5023,
    IDC_BT_LOW_POWER = 5024,
};
plat::ui::DialogTemplate BluetoothTemplate();

class CConfigBluetooth : public CConfigPort {
public:
    CConfigBluetooth();
    ~CConfigBluetooth() override;

    // IConfigPort
    void Initialize(INT_PTR engineHandle) override;
    void ShowValues() override;
    int GetDependData(INT_PTR engineHandle, std::vector<BYTE>& bytes) override;
    int WriteSettings(INT_PTR engineHandle, WORD option) override;
    void SetPluginData(BYTE* block) override;
    void GetTabName(std::u16string& name) override;
    bool HasSettings() override { return true; }
    bool IsChanged() override;
    bool GetConfirmMessage(int& kind, int& messageId) override;
    int StoreJsonValues(int parserKind) override;
    int GetInfoLineCount() override;
    int GetInfoLines(InfoLineTable* table) override;
    int ReadSettings() override;
    int WriteDependData() override;

    // The handlers of the pane's controls.
    void OnEditButton(int controlId);
    void OnAutoReconnectSelected();
    void OnSecuritySelected();
    void OnLowPowerSelected();
    bool FillSecurityList();
    void FillLowPowerList();
    void ShowBdAddress();

    CBluetoothSettings& Settings() { return m_settings; }
    const CLangResMgr& InputTexts() const { return m_inputTexts; }
    // How the input dialog runs (tests answer it).
    std::function<INT_PTR(CBTInputDlg&)> runInputDialog = [](CBTInputDlg& dlg) { return dlg.DoModal(); };

    CEdit m_address, m_name, m_passkey, m_securityText;
    CExComboBox m_reconnect, m_security, m_lowPower;

private:
    std::u16string str(int id) const;
    void bindSources();
    void prepareJsonKind();

    CBluetoothSettings m_settings;
    CLangResMgr m_inputTexts;
    std::vector<SecurityEntry> m_entries;
};

}   // namespace interfacepage
