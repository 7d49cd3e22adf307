// The Wi-Fi page's settings keys and the value words the printer uses for them.
#pragma once

#include <cstddef>
#include <string>

namespace wifivalues {

// The host's batch-save flag: the network address of the printer talked to may change.
constexpr long kAddressMayChange = 1;
// Where the security forms sit inside their group box (pixels from its top left).
constexpr int kFormInset = 8;

inline constexpr char kModeKey[] = "Setting/WifiCfg/NwMode_Select";
inline constexpr char kSsidKey[] = "Setting/WifiCfg/Ssid";
inline constexpr char kStandardKey[] = "Setting/WifiCfg/CommStd_Select";
inline constexpr char kChannelKey[] = "Setting/WifiCfg/AdhocCh_Select";
inline constexpr char kEncryptionKey[] = "Setting/WifiCfg/EncType_Select";
inline constexpr char kPowerSaveKey[] = "Setting/WifiCfg/PowerSave_Select";
inline constexpr char kChipModeKey[] = "Setting/WifiCfg/WlanChip/ChipMode_Select";
inline constexpr char kRoamingKey[] = "Setting/WifiCfg/Roaming/Roaming_Select";
inline constexpr char kSensitivityKey[] = "Setting/WifiCfg/Roaming/Sensitivity_Level";

inline constexpr char kSsidLenSpecKey[] = "Setting/WifiCfg/Ssid_LenSpec";
inline constexpr char kModeSpecKey[] = "Setting/WifiCfg/NwMode_SelectSpec";
inline constexpr char kModeSpec2Key[] = "Setting/WifiCfg/NwMode_SelectSpec_2";
inline constexpr char kInfraStd24Key[] = "Setting/WifiCfg/InfraCommStd24_SelectSpec";
inline constexpr char kInfraStd50Key[] = "Setting/WifiCfg/InfraCommStd50_SelectSpec";
inline constexpr char kInfraStd50_2Key[] = "Setting/WifiCfg/InfraCommStd50_2_SelectSpec";
inline constexpr char kAdhocStd24Key[] = "Setting/WifiCfg/AdhocCommStd24_SelectSpec";
inline constexpr char kAdhocStd50Key[] = "Setting/WifiCfg/AdhocCommStd50_SelectSpec";
inline constexpr char kAdhocBgChKey[] = "Setting/WifiCfg/AdhocBGCh_SelectSpec";
inline constexpr char kAdhocAChKey[] = "Setting/WifiCfg/AdhocACh_SelectSpec";
inline constexpr char kInfraEncSpecKey[] = "Setting/WifiCfg/InfrEncType_SelectSpec";
inline constexpr char kInfraEncSpec2Key[] = "Setting/WifiCfg/InfrEncType_SelectSpec_2";
inline constexpr char kAdhocEncSpecKey[] = "Setting/WifiCfg/AdhocEncType_SelectSpec";
inline constexpr char kBuiltInChipKey[] = "Setting/WifiCfg/WlanChip/BuiltInChipSupport";
inline constexpr char kRegionKey[] = "Setting/WifiSts/Region";
inline constexpr char kModuleKey[] = "PrinterSpec/Device/Wi-FiModule";

// What the page takes when the printer does not declare a list.
inline constexpr char kDefaultModeSpec[] = "Ad hoc,Infrastructure";
inline constexpr char kDefaultModeSpec2[] = "Infrastructure";
inline constexpr char kDefaultInfraStd24[] = "Auto,802.11b/g/n";
inline constexpr char kDefaultInfraStd50[] = "Auto,802.11b/g/n,802.11a/n";
inline constexpr char kDefaultInfraStd50_2[] = "Auto,802.11b/g/n,802.11a/n/ac";
inline constexpr char kDefaultAdhocStd24[] = "Auto,802.11b/g";
inline constexpr char kDefaultAdhocStd50[] = "Auto,802.11b/g,802.11a";
inline constexpr char kDefaultAdhocBgCh[] = "1,2,3,4,5,6,7,8,9,10,11,12,13";
inline constexpr char kDefaultAdhocACh[] = "36,40,44,48,149,153,157,161,165";
inline constexpr char kDefaultInfraEncSpec[] =
    "None,WEP(64bit),WEP(128bit),WPA-PSK(AES),WPA2-PSK,WPA2-Enterprise";
inline constexpr char kDefaultInfraEncSpec2[] = "None,WPA-PSK(AES),WPA2-PSK,WPA2-Enterprise";
inline constexpr char kDefaultAdhocEncSpec[] = "None,WEP(64bit),WEP(128bit)";

// Value words by number.
inline constexpr const char* kModeTexts[] = {"Infrastructure", "Ad hoc"};
inline constexpr const char* kStandardTexts[] = {"Auto",      "802.11a",     "802.11a/n",
                                                 "802.11b/g", "802.11b/g/n", "802.11a/n/ac"};
inline constexpr const char* kEncryptionTexts[] = {
    "None",          "WEP(64bit)",   "WEP(128bit)",          "WPA-PSK(AES)", "WPA2-PSK", "WPA2-Enterprise",
    "WPA3-SAE(AES)", "WPA/WPA2-PSK", "WPA2/WPA3-Enterprise", "Auto"};
inline constexpr const char* kEnableTexts[] = {"Disable", "Enable"};
inline constexpr const char* kChipModeTexts[] = {"Option unit", "Built-In"};
inline constexpr const char* kSensitivityTexts[] = {"Low", "Middle", "High"};
// The printer's module names: module type 0, 1, 2.
inline constexpr const char* kModuleTexts[] = {"WN7522BEP Wireless LAN adapter",
                                               "BCMUSB 802.11 Wireless Adapter", "802.11ac NIC"};

template <std::size_t N> int ValueOf(const char* const (&texts)[N], const std::string& text, int otherwise)
{
    for (std::size_t i = 0; i < N; ++i)
        if (text == texts[i]) return static_cast<int>(i);
    return otherwise;
}
// An empty text for a number outside the table.
template <std::size_t N> std::string TextOf(const char* const (&texts)[N], int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? texts[value] : "";
}
inline int ModuleTypeOf(const std::string& module) { return ValueOf(kModuleTexts, module, -1); }

// The page's form list for a security type: Auto, WPA 0, WPA 1, enterprise 0, WPA 2, WPA 3,
// enterprise 1; -1 for types without a form (None, WEP, unknown).
inline int FormIndexOf(int encryption)
{
    switch (encryption) {
    case 9: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    default: return -1;
    }
}

}   // namespace wifivalues
