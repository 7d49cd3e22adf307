// The Bluetooth pane's logic without its windows: the model's kind (item by item through the
// interface-setting engine, or JSON settings through the device-information manager), the values
// read into the page's block and written back, the security switches as dependent data, the
// question before a security change, and the passkey.
//
// The passkey is a secret: the printer never tells it, it is never traced, and it stays out of the
// page's block (which the host stores in its settings files). Only a passkey typed since the page
// opened is written, and an empty one never.
#pragma once

#include "pages/InterfacePage/BTSecurityManager.h"

#include "outside/IfSettingEngine/IfSettingEngine.h"
#include "pagekit/PageDefaults.h"

#include "platform/base/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class IDeviceInfoManager;
class IModelInfo;

namespace interfacepage {

// The printer's Bluetooth keys, "Setting/Interface/Bluetooth/" and the name.
namespace btkey {
inline constexpr char kBDAddress[] = "Setting/Interface/Bluetooth/BDAddress";
inline constexpr char kDeviceName[] = "Setting/Interface/Bluetooth/DeviceName";
inline constexpr char kPasskey[] = "Setting/Interface/Bluetooth/Passkey";
inline constexpr char kAutoReconnect[] = "Setting/Interface/Bluetooth/iOsAutoReconnection";
inline constexpr char kSecurityLevel[] = "Setting/Interface/Bluetooth/SecurityLevel";
inline constexpr char kSecuritySpec[] = "Setting/Interface/Bluetooth/SecurityLevel_Spec";
inline constexpr char kSniffLevel[] = "Setting/Interface/Bluetooth/SniffLevel";
inline constexpr char kLowPowerLevel[] = "Setting/Interface/Bluetooth/LowPowerLevel";
}   // namespace btkey

// Model keys: "Interface/Bluetooth/Support" reading 2 is the JSON kind; the interval's capability.
inline constexpr char kBluetoothSupportKey[] = "Interface/Bluetooth/Support";
inline constexpr char kSniffSupportKey[] = "Interface/Bluetooth/SniffIntervalTime/Support";
bool IsBluetoothJsonKind(IModelInfo* model);
bool HasModelKey(IModelInfo* model, const char* path);

namespace btresult {
constexpr int Ok = 1;
constexpr int NoManager = -5000;
constexpr int NotHandled = -9995;
constexpr int NoEngine = -9998;
}   // namespace btresult

// The setting group of the security switches R to X (the engine's group command).
constexpr int kSecurityGroup = 13;
// The port library's command check of the re-connection and interval items: kind 1, group 14.
constexpr DWORD kAutoReconnectCommand = 73;
constexpr DWORD kLowPowerCommand = 92;

// The low-power interval: the block's 9 characters, the list's item data, the JSON word.
inline constexpr char kLowPowerLevel1[] = "0032,0190";
inline constexpr char kLowPowerLevel2[] = "0018,0018";
constexpr int kLowPowerItem1 = 0, kLowPowerItem2 = 1, kLowPowerOther = 2;
int LowPowerItemOfText(std::string_view text);
std::string SniffLevelOfText(std::string_view text);   // "Level2" for level 2's text, else "Level1"
std::string LowPowerText(const InterfaceBlock& block);
void SetLowPowerText(InterfaceBlock& block, std::string_view text);

// A wide field of the block (its size in characters, terminator included): the text up to the
// terminator, and a text put in whole-field, cut to the field.
template <size_t N> std::u16string FieldText(const WCHAR (&field)[N])
{
    std::u16string out;
    for (size_t i = 0; i < N && field[i]; ++i) out.push_back(field[i]);
    return out;
}
template <size_t N> void SetFieldText(WCHAR (&field)[N], std::u16string_view text)
{
    for (size_t i = 0; i < N; ++i) field[i] = i + 1 < N && i < text.size() ? text[i] : u'\0';
}

// The engine's Bluetooth entries (the page binds them from IfSettingEngine.so).
struct BtEngine {
    decltype(&::IfReadSecurity) readSecurity = nullptr;
    decltype(&::IfWriteSecurity) writeSecurity = nullptr;
    decltype(&::IfBuildGroupCommand) buildGroupCommand = nullptr;
    decltype(&::IfReadItem) readItem = nullptr;
    decltype(&::IfWriteItem) writeItem = nullptr;
};

class CBluetoothSettings {
public:
    struct Sources {
        IModelInfo* model = nullptr;
        IDeviceInfoManager* info = nullptr;
        BtEngine engine;
        // QVC_IsEnableCommand (1, 14, function) of the host's port library: whether the printer
        // takes the command; empty while the library is not loaded.
        std::function<bool(DWORD function)> commandEnabled;
    };

    CBluetoothSettings() = default;
    ~CBluetoothSettings();
    CBluetoothSettings(const CBluetoothSettings&) = delete;
    CBluetoothSettings& operator=(const CBluetoothSettings&) = delete;

    Sources& Source() { return m_src; }
    bool IsJsonKind() const { return IsBluetoothJsonKind(m_src.model); }

    // The page's block; the manager takes its security record (state from byte 0, level from the
    // switch text). Null leaves the pane without data.
    void SetBlock(InterfaceBlock* block);
    InterfaceBlock* Block() const { return m_block; }

    // The pane's start: the interval's capability, the security available; the JSON kind's level.
    void Initialize();
    // The JSON kind has no record of the engine's: High is always offered, Middle until read.
    void PrepareJsonSecurity();

    // The printer's values into the block (by the model's kind).
    int ReadSettings(void* engineHandle);
    // The block's values to the printer through the engine (both kinds).
    int WriteSettings(void* engineHandle);
    // The commands that set the security switches R to X, one after the other; -9995 while the
    // block says not to send them.
    int GetDependData(void* engineHandle, std::vector<BYTE>& bytes) const;
    // The keys through the parser of that kind; the result of the first write that fails, else 1.
    int StoreJsonValues(int parserKind);
    // Whether writing asks first (kind 0x40000, the page's message 8).
    bool GetConfirmMessage(DWORD* kind, int* id) const;
    // The text of SecurityLevel_Spec offers LE Secure Connections.
    bool IsLeCapable() const;

    CBTSecurityManager& Security() { return m_security; }
    const CBTSecurityManager& Security() const { return m_security; }
    bool SecurityAvailable() const { return m_securityAvailable; }
    bool LowPowerSupported() const { return m_lowPowerSupported; }
    const SecurityRecord& LastWritten() const { return m_lastWritten; }

    // The level chosen in the list: the manager's level and both records' switch texts.
    void ChooseSecurityLevel(int level);
    // The interval chosen by its item data (other data: the text emptied, the flag kept).
    void ChooseLowPower(int itemData);
    void ChooseAutoReconnect(bool on);
    // The block's re-connection byte as a character ('1' for a byte value 1 too).
    char AutoReconnectChar() const;

    // The passkey typed in the dialog (empty: none); wiped when replaced and when the pane goes.
    void SetTypedPasskey(std::u16string text);
    bool HasTypedPasskey() const { return !m_passkey.empty(); }
    void ForgetPasskey();

private:
    int ReadEngine(void* handle);
    int ReadJson();
    bool commandEnabled(DWORD function) const;

    Sources m_src;
    InterfaceBlock* m_block = nullptr;
    CBTSecurityManager m_security;
    bool m_securityAvailable = false;
    bool m_lowPowerSupported = false;
    SecurityRecord m_lastWritten{};
    std::u16string m_passkey;
};

}   // namespace interfacepage
