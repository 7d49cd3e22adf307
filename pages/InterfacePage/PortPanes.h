// The panes of the interfaces without serial settings: parallel (dialog 200, nothing to set),
// network (dialog 400, the connected port's information) and USB (dialog 300, the USB class and,
// where the model has it, the power-delivery mode).
#pragma once

#include "pages/InterfacePage/ConfigPort.h"

#include "platform/ui/Resources.h"

namespace interfacepage {

namespace parallelpane {
constexpr UINT IDD = 200;
constexpr int IDC_NO_SETTING = 2000;
inline constexpr const char16_t* kSection = u"IDD_FORM_CONFIG_PARALLEL";
plat::ui::DialogTemplate Template();
}   // namespace parallelpane

namespace networkpane {
constexpr UINT IDD = 400;
constexpr int IDC_INFO_GROUP = 4000;
constexpr int IDC_UNIT_LABEL = 4001, IDC_MAC_LABEL = 4002, IDC_HW_LABEL = 4003, IDC_SW_LABEL = 4004;
constexpr int IDC_UNIT = 4005, IDC_MAC = 4006, IDC_HW_VERSION = 4007, IDC_SW_VERSION = 4008;
constexpr int IDC_SETTINGS_GROUP = 4009;
constexpr int IDC_WIRELESS = 4013;
constexpr int IDC_NO_SETTING = 4014;
inline constexpr const char16_t* kSection = u"IDD_FORM_CONFIG_NETWORK";
plat::ui::DialogTemplate Template();
}   // namespace networkpane

namespace usbpane {
constexpr UINT IDD = 300;
constexpr int IDC_INFO_GROUP = 3000;
constexpr int IDC_DEVICE_LABEL = 3001, IDC_VERSION_LABEL = 3002, IDC_ID_LABEL = 3003, IDC_INFO_LABEL = 3004;
constexpr int IDC_DEVICE = 3005, IDC_VERSION = 3006, IDC_USB_ID = 3007, IDC_USB_INFO = 3008;
constexpr int IDC_SETTINGS_GROUP = 3009;
constexpr int IDC_CLASS_GROUP = 3010, IDC_PRINTER_CLASS = 3011, IDC_VENDOR_CLASS = 3012;
constexpr int IDC_NO_SETTING = 3013;
constexpr int IDC_PD_LABEL = 3014, IDC_PD = 3015, IDC_CLASS_LABEL = 3016, IDC_CLASS = 3017;
inline constexpr const char16_t* kSection = u"IDD_FORM_CONFIG_USB";
plat::ui::DialogTemplate Template();
}   // namespace usbpane

// Nothing to set: its caption and tab name, the base for everything else.
class CConfigParallel : public CConfigPort {
public:
    CConfigParallel();
    void Initialize(INT_PTR engineHandle) override;
    void GetTabName(std::u16string& name) override;
};

// The connected network port's unit, MAC address and versions; nothing to set.
class CConfigNetwork : public CConfigPort {
public:
    CConfigNetwork();
    void Initialize(INT_PTR engineHandle) override;
    void ShowValues() override;
    void GetTabName(std::u16string& name) override;
    int GetInfoLineCount() override { return 1; }
    int GetInfoLines(InfoLineTable* table) override;
};

class CConfigUSB : public CConfigPort {
public:
    CConfigUSB();
    void Initialize(INT_PTR engineHandle) override;
    void ShowValues() override;
    int ReadSettings() override;
    int WriteSettings(INT_PTR engineHandle, WORD option) override;
    bool UpdatePortInfo(ConnectedPort* record, int flag) override;
    bool HasSettings() override { return !m_bNoSettings; }
    int GetInfoLineCount() override { return m_bNoSettings ? 0 : 1; }
    int GetInfoLines(InfoLineTable* table) override;
    int StoreJsonValues(int parserKind) override;
    void GetTabName(std::u16string& name) override;

    bool NoSettings() const { return m_bNoSettings; }

private:
    bool HasPowerDelivery() const { return ModelHas("Interface/USB/PD"); }
    // The class and power-delivery combo boxes after the block.
    void SelectCombos();
    void OnClassButton(bool printerClass);
    void OnClassCombo();
    void OnPowerDeliveryCombo();

    bool m_bNoSettings = false;
};

}   // namespace interfacepage
