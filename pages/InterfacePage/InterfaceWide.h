// The settings below the page's tabs that concern the interfaces as a whole: the main interface,
// the switching wait time, the interface selection and network tethering. Their words, the
// choices a printer offers, and their reads and writes as JSON values, customize values and a
// memory switch; no window is involved, the view feeds the combo boxes from what these give.
#pragma once

#include "pages/InterfacePage/SerialLogic.h"

#include "pagekit/JsonKey.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/MemorySwitchRecord.h"

#include "platform/base/Types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class IDeviceInfoManager;
class ICustomizeValueManager;
class IMemorySwitchManager;
class IModelInfoManager;
class IEngineManager;
class IRequestApp;

namespace JSONKey::Setting::Interface {

class MainInterfaceSelect : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "AutoInterface"},
                                      {1, "UIB"},
                                      {2, "USB"},
                                      {4, "Bluetooth"},
                                      {6, "Ether/WiFi"},
                                      {8, "USB-PD"},
                                      {32, "NoMainInterface"},
                                      {257, "Serial"},
                                      {259, "USB-A Device Charging"},
                                      {262, "WiFi"}};
    MainInterfaceSelect()
        : CWordSetting({"Setting", "Interface", "MainInterfaceSelect"}, kWords, 0, "AutoInterface")
    {}
};

// Seconds: 1 to 10 and 60.
class InterfaceSwitchWaitTime : public CWordSetting {
public:
    static constexpr Word kWords[] = {{1, "1sec"}, {2, "2sec"},   {3, "3sec"},  {4, "4sec"},
                                      {5, "5sec"}, {6, "6sec"},   {7, "7sec"},  {8, "8sec"},
                                      {9, "9sec"}, {10, "10sec"}, {60, "60sec"}};
    InterfaceSwitchWaitTime()
        : CWordSetting({"Setting", "Interface", "InterfaceSwitchWaitTime"}, kWords, 0, "")
    {}
};

// "UART" reads as -1; the page tells its two kinds apart by the interface unit.
class InterfaceSelect : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "UIB"},
                                      {1, "BuildInUSB"},
                                      {2, "EtherOrWiFi"},
                                      {3, "USB-A Device Charging"},
                                      {32, "AutoSelect"},
                                      {65, "AllInterface"},
                                      {127, "AllInterface except BT"},
                                      {-1, "UART"},
                                      {256, "UART"},
                                      {512, "UART"}};
    InterfaceSelect() : CWordSetting({"Setting", "Interface", "InterfaceSelect"}, kWords, 0, "AutoSelect") {}
};

namespace USB2LAN {
class Active : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "OFF"}, {1, "ON"}};
    Active() : CWordSetting({"Setting", "Interface", "USB2LAN", "Active"}, kWords, 0, "OFF") {}
};
}   // namespace USB2LAN

namespace USB {
class NetworkTethering : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "Disable"}, {1, "iOS"}, {2, "Android"}, {3, "Windows"}};
    NetworkTethering()
        : CWordSetting({"Setting", "Interface", "USB", "NetworkTethering"}, kWords, 0, "Disable", "Disable")
    {}
};
}   // namespace USB

}   // namespace JSONKey::Setting::Interface

namespace interfacepage {

namespace wide {
constexpr int NotSupported = -9995;
constexpr int NotDone = -9999;
constexpr int kMainInterfaceCombo = 1050;     // the page's combo table: main interface texts by code
constexpr int kInterfaceSelectCombo = 1090;   // interface selection texts by code
constexpr BYTE kSelectionValueId = 10;        // customize values
constexpr BYTE kWaitTimeValueId = 20;
constexpr BYTE kMainInterfaceValueId = 21;
constexpr BYTE kTetheringSwitch = 5;   // memory switch, position 8
constexpr int kTetheringPosition = 8;
constexpr int kUartBluetooth = 256;   // "UART" whose interface unit is Bluetooth
constexpr int kUartSerial = 512;      // "UART" whose interface unit is serial
constexpr int kAllButBluetooth = 127;
inline constexpr char kUnitKey[] = "PrinterSpec/Interface/UIB";
}   // namespace wide

// One customize value as the manager's Set takes it.
struct CustomizeItem {
    BYTE id;
    BYTE zero;
    WORD value;
};
static_assert(sizeof(CustomizeItem) == 4 && offsetof(CustomizeItem, value) == 2);

// The printer's data as read through the device-information manager (kind 0): the text of a key
// path, nothing when it cannot be read.
JsonReader DeviceReader(IDeviceInfoManager* manager);

// The decimal codes of a model's list ("0,2,6"); parts that are not numbers are left out.
std::vector<int> CodeList(const std::string& text);

// Whether the printer's interfaces offer a main interface code.
bool MainInterfaceOffered(int code, const JsonReader& read);
// The main interface combo's items (text, code) from the model's list: offered codes in order,
// each with its text; a code without a text ends the list.
using ComboText = std::function<std::u16string(int code)>;
std::vector<std::pair<std::u16string, int>>
MainInterfaceItems(const std::vector<int>& codes, const JsonReader& read, const ComboText& textOf);
// The interface selection combo's items from its choices; a code without a text is skipped.
std::vector<std::pair<std::u16string, int>> InterfaceSelectItems(const std::vector<int>& codes,
                                                                 const ComboText& textOf);

// The main interface and the wait time: read into the block from the JSON keys, or else from the
// customize values; the JSON texts the block gives; the customize values a write sends (the main
// interface's low byte, as the printer keeps it).
int ReadMainInterface(IDeviceInfoManager* info, ICustomizeValueManager* values, InterfaceBlock& block);
std::vector<std::pair<std::string, std::string>> MainInterfaceJsonTexts(const InterfaceBlock& block);
std::vector<CustomizeItem> MainInterfaceValues(const InterfaceBlock& block);

}   // namespace interfacepage

// The interface selection: the printer's current value and the one last read or written.
class CInterfaceSelectSetting {
public:
    CInterfaceSelectSetting() = default;
    ~CInterfaceSelectSetting() = default;
    CInterfaceSelectSetting(const CInterfaceSelectSetting&) = delete;
    CInterfaceSelectSetting& operator=(const CInterfaceSelectSetting&) = delete;

    // The model database and the managers of types 1 and 3 through the host's broker; Release
    // gives back the managers taken.
    void Attach(IRequestApp* app);
    void Release();
    // For a caller that holds the pieces itself.
    void SetSources(IModelInfoManager* models, IDeviceInfoManager* info, ICustomizeValueManager* values);

    bool IsSupported() const;
    bool HasBluetooth() const;
    void GetChoices(std::vector<int>& out) const;
    int Read(int* value);
    int Write(int parserKind);
    std::string GetModelName() const;
    // Customize value 10 with the low byte of the current code.
    interfacepage::CustomizeItem ValueItem() const;
    // The text a code is written as (both UART kinds as "UART").
    static std::string TextOf(int value);

    ICustomizeValueManager* CustomizeValues() const { return m_pCustomizeValues; }
    IDeviceInfoManager* DeviceInfo() const { return m_pDeviceInfo; }

    int m_nCurrent = 0;
    int m_nSaved = 0;

private:
    IRequestApp* m_pRequestApp = nullptr;
    IModelInfoManager* m_pModelInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValues = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IEngineManager* m_pEngines = nullptr;
    bool m_bHeldInfo = false, m_bHeldValues = false;
};

// Network tethering over USB: the USB2LAN switch or the tethering key, the later found winning.
class CTetheringSetting {
public:
    enum KeyFlag { Usb2Lan = 0, Tethering = 1 };

    CTetheringSetting() = default;
    ~CTetheringSetting() = default;
    CTetheringSetting(const CTetheringSetting&) = delete;
    CTetheringSetting& operator=(const CTetheringSetting&) = delete;

    // The managers of types 1 and 4 through the host's broker; Release gives them back.
    void Attach(IRequestApp* app);
    void Release();
    void SetSources(IDeviceInfoManager* info, IMemorySwitchManager* switches);

    bool IsSupported();
    int Read(int* value);
    int Write(int parserKind);
    std::string KeyPath() const;
    std::string TextOf(int value) const;
    // Memory switch 5: positions 1 to 7 kept, position 8 the current value.
    MemorySwitchRecord SwitchRecord() const;

    IMemorySwitchManager* MemorySwitches() const { return m_pMemorySwitches; }

    int m_nKeyFlag = Usb2Lan;
    int m_nCurrent = 0;
    int m_nSaved = 0;

private:
    IMemorySwitchManager* m_pMemorySwitches = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IRequestApp* m_pRequestApp = nullptr;
    IEngineManager* m_pEngines = nullptr;
    bool m_bHeldInfo = false, m_bHeldSwitches = false;
};
