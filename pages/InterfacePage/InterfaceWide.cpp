/*
 * Works out which interface choices a printer offers and moves the chosen values between the page,
 * the printer's JSON settings, customize values and a memory switch record. The free functions
 * keep no state and work on the block or reader passed in, while the two classes hold a current
 * and a saved code. Each class needs its sources from Attach or SetSources first; without them
 * Read and Write return NotSupported. Read sets both codes, and Write brings the saved one up to
 * the current one only when the request succeeds.
 */
#include "pages/InterfacePage/InterfaceWide.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include <cerrno>
#include <cstdlib>

namespace Key = JSONKey::Setting::Interface;

namespace interfacepage {

namespace {

constexpr char kSpec[] = "PrinterSpec/Interface/";
constexpr DWORD kSelectionSupportSize = 32;
constexpr DWORD kSelectionListSize = 32;
constexpr DWORD kModelNameSize = 32;

// Tests only that the key can be read; whatever text it holds, even an empty one, counts as
// present.
bool canRead(const JsonReader& read, const char* name) { return read(std::string(kSpec) + name).has_value(); }

// An unreadable key matches no text, so a failed read counts the same as a different value.
bool reads(const JsonReader& read, const char* name, const char* text)
{
    const auto value = read(std::string(kSpec) + name);
    return value && *value == text;
}

std::string modelText(IModelInfoManager* models, const char* path, DWORD size)
{
    // Without a model database, or when the lookup fails, the text is empty, which callers take as
    // not supported or as an empty list.
    if (!models) return {};
    std::string buffer(size, '\0');
    if (!models->GetByPathA(path, buffer.data(), size, nullptr, 0)) return {};
    // Cuts the fixed-size buffer at its first zero byte; otherwise the padding would stay in the
    // string and comparisons such as the one with "1" would fail.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// The flag is raised only once a manager has really been obtained, so giveBack releases exactly
// what was taken here.
template <typename T> T* takeManager(IEngineManager* engines, int type, bool& held)
{
    void* out = nullptr;
    if (!engines || engines->GetManager(type, &out) != 0 || !out) return nullptr;
    held = true;
    return static_cast<T*>(out);
}

void giveBack(IEngineManager* engines, int type, bool& held)
{
    if (held && engines) engines->ReleaseManager(type);
    // Cleared in every case, so a second Release does not give the same manager back twice.
    held = false;
}

template <typename T> T* fromBroker(IRequestApp* app, unsigned type)
{
    void* out = nullptr;
    if (app) app->GetInterface(type, &out);
    return static_cast<T*>(out);
}

}   // namespace

// The returned reader keeps the bare manager pointer, so it must not be used after the manager is
// gone. Each call asks the manager again; nothing is cached.
JsonReader DeviceReader(IDeviceInfoManager* manager)
{
    return [manager](const std::string& key) -> std::optional<std::string> {
        std::string text;
        if (pagekit::GetDeviceJsonText(manager, key, text) != pagekit::util::Ok) return std::nullopt;
        return text;
    };
}

std::vector<int> CodeList(const std::string& text)
{
    std::vector<std::string> parts;
    pagekit::SplitText(text, ',', parts);
    std::vector<int> codes;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an older error would
        // otherwise reject a good number.
        errno = 0;
        const long v = std::strtol(part.c_str(), &end, 10);
        // Drops a part with no digits, with text after the number, or outside the range of int.
        // "0,2x,6" gives 0 and 6: for "2x" the end pointer stops at the x.
        if (end == part.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) continue;
        codes.push_back(static_cast<int>(v));
    }
    return codes;
}

// Codes 0 and 32 need no hardware and are always offered. The others depend on the printer's
// specification keys: some need only a readable key, others a certain text in it. Code 6 accepts
// either Ethernet or Wi-Fi, whereas 262 needs Wi-Fi itself. An unknown code is refused.
bool MainInterfaceOffered(int code, const JsonReader& read)
{
    switch (code) {
    case 0:
    case 32: return true;
    case 1: return canRead(read, "UIB");
    case 2: return canRead(read, "USB");
    case 3: return canRead(read, "Ethernet");
    case 4: return canRead(read, "Bluetooth") || reads(read, "UIB", "Bluetooth");
    case 6: return canRead(read, "Ethernet") || canRead(read, "Wi-Fi");
    case 8: return canRead(read, "USB-PD");
    case 257: return reads(read, "UIB", "Serial") || canRead(read, "Serial");
    case 259: return reads(read, "EXUSB", "EXUSB");
    case 262: return canRead(read, "Wi-Fi");
    default: return false;
    }
}

std::vector<std::pair<std::u16string, int>>
MainInterfaceItems(const std::vector<int>& codes, const JsonReader& read, const ComboText& textOf)
{
    std::vector<std::pair<std::u16string, int>> items;
    for (int code : codes) {
        // Tested before the text is fetched, so a code the printer does not offer cannot end the
        // list. With codes 0, 2, 6 all offered and no text for 2, only 0 is listed;
        // InterfaceSelectItems would give 0 and 6.
        if (!MainInterfaceOffered(code, read)) continue;
        std::u16string text = textOf(code);
        if (text.empty()) break;
        items.emplace_back(std::move(text), code);
    }
    return items;
}

std::vector<std::pair<std::u16string, int>> InterfaceSelectItems(const std::vector<int>& codes,
                                                                 const ComboText& textOf)
{
    std::vector<std::pair<std::u16string, int>> items;
    for (int code : codes) {
        std::u16string text = textOf(code);
        if (!text.empty()) items.emplace_back(std::move(text), code);
    }
    return items;
}

// With a device-information manager only the JSON keys are used; a failed read there does not fall
// back to the customize values. The two paths report success differently, the first with util::Ok
// and the second with 1. Fields that could not be read keep what the block held.
int ReadMainInterface(IDeviceInfoManager* info, ICustomizeValueManager* values, InterfaceBlock& block)
{
    if (info) {
        std::string text;
        const Key::InterfaceSwitchWaitTime wait;
        const Key::MainInterfaceSelect main;
        std::string path;
        wait.GetKeyPath(path);
        // A failed wait time is not reported on this path; the result speaks for the main
        // interface alone.
        if (pagekit::GetDeviceJsonText(info, path, text) == pagekit::util::Ok)
            block.switchWaitTime = static_cast<WORD>(wait.FromText(text));
        main.GetKeyPath(path);
        const int r = pagekit::GetDeviceJsonText(info, path, text);
        if (r == pagekit::util::Ok) block.mainInterface = static_cast<WORD>(main.FromText(text));
        return r;
    }
    if (!values) return kEngineNone;
    int value = 0;
    int r = values->Get(wide::kWaitTimeValueId, &value);
    // Here a failed wait time ends the call, and the main interface is not read.
    if (r != 1) return r;
    block.switchWaitTime = static_cast<WORD>(value);
    r = values->Get(wide::kMainInterfaceValueId, &value);
    if (r == 1) block.mainInterface = static_cast<WORD>(value);
    return r;
}

// Pairs of key path and text, the wait time first and the main interface second.
std::vector<std::pair<std::string, std::string>> MainInterfaceJsonTexts(const InterfaceBlock& block)
{
    const Key::InterfaceSwitchWaitTime wait;
    const Key::MainInterfaceSelect main;
    std::pair<std::string, std::string> w, m;
    wait.GetKeyPath(w.first);
    wait.ToText(block.switchWaitTime, w.second);
    main.GetKeyPath(m.first);
    main.ToText(block.mainInterface, m.second);
    return {w, m};
}

std::vector<CustomizeItem> MainInterfaceValues(const InterfaceBlock& block)
{
    return {{wide::kWaitTimeValueId, 0, block.switchWaitTime},
            {wide::kMainInterfaceValueId, 0, static_cast<WORD>(block.mainInterface & 0xFF)}};
}

}   // namespace interfacepage

using namespace interfacepage;

// Managers already present, from SetSources or an earlier call, are kept and not taken again,
// which keeps one release to each manager taken. The model database and the engine manager are
// fetched anew each time.
void CInterfaceSelectSetting::Attach(IRequestApp* app)
{
    m_pRequestApp = app;
    m_pModelInfo = fromBroker<IModelInfoManager>(app, reqif::ModelInfoAlias);
    m_pEngines = fromBroker<IEngineManager>(app, reqif::EngineManager);
    if (!m_pDeviceInfo)
        m_pDeviceInfo = takeManager<IDeviceInfoManager>(m_pEngines, enginetype::DeviceInfo, m_bHeldInfo);
    if (!m_pCustomizeValues)
        m_pCustomizeValues =
            takeManager<ICustomizeValueManager>(m_pEngines, enginetype::CustomizeValue, m_bHeldValues);
}

// The owner must call this while the engine manager still exists, since the destructor gives
// nothing back.
void CInterfaceSelectSetting::Release()
{
    // Pointers are cleared while the flags still tell which ones were taken; giveBack resets those
    // flags.
    if (m_bHeldInfo) m_pDeviceInfo = nullptr;
    if (m_bHeldValues) m_pCustomizeValues = nullptr;
    giveBack(m_pEngines, enginetype::DeviceInfo, m_bHeldInfo);
    giveBack(m_pEngines, enginetype::CustomizeValue, m_bHeldValues);
}

// Does not touch the held flags. On a setting that was never attached they are false, so Release
// leaves these pointers in place.
void CInterfaceSelectSetting::SetSources(IModelInfoManager* models, IDeviceInfoManager* info,
                                         ICustomizeValueManager* values)
{
    m_pModelInfo = models;
    m_pDeviceInfo = info;
    m_pCustomizeValues = values;
}

bool CInterfaceSelectSetting::IsSupported() const
{
    return modelText(m_pModelInfo, "Interface/InterfaceSelection/Support", kSelectionSupportSize) == "1";
}

bool CInterfaceSelectSetting::HasBluetooth() const
{
    const JsonReader read = DeviceReader(m_pDeviceInfo);
    return canRead(read, "Bluetooth") || reads(read, "UIB", "Bluetooth");
}

// Filters the model's list by what the printer has, keeping its order and any repeated code. With
// the list "0,3,256" and a UIB unit reading "Bluetooth", 0 and 256 pass, and 3 passes only if
// EXUSB reads "EXUSB". An unsupported selection leaves the list empty.
void CInterfaceSelectSetting::GetChoices(std::vector<int>& out) const
{
    out.clear();
    if (!IsSupported()) return;
    const JsonReader read = DeviceReader(m_pDeviceInfo);
    const bool bluetooth = HasBluetooth();
    for (int code :
         CodeList(modelText(m_pModelInfo, "Interface/InterfaceSelection/Selection", kSelectionListSize))) {
        bool offered = false;
        switch (code) {
        case 0:
        case 1:
        case 2:
        case 32:
        case 65: offered = true; break;
        case 3: offered = reads(read, "EXUSB", "EXUSB"); break;
        case wide::kAllButBluetooth: {
            if (bluetooth) {
                offered = true;
                break;
            }
            // Without Bluetooth this choice is still offered if the printer is already set to it,
            // so that its present value has an entry. The value is read afresh, not taken from
            // m_nCurrent, so Read need not have run.
            const Key::InterfaceSelect key;
            std::string path;
            key.GetKeyPath(path);
            const auto current = read(path);
            offered = current && key.FromText(*current) == wide::kAllButBluetooth;
            break;
        }
        case wide::kUartBluetooth: offered = bluetooth; break;
        case wide::kUartSerial: offered = GetModelName() == "QV-q72" && reads(read, "UIB", "Serial"); break;
        default: offered = false; break;
        }
        if (offered) out.push_back(code);
    }
}

// On any failure both codes and the caller's value stay as they were.
int CInterfaceSelectSetting::Read(int* value)
{
    if (!IsSupported() || !m_pDeviceInfo) return wide::NotSupported;
    const Key::InterfaceSelect key;
    std::string path, text;
    key.GetKeyPath(path);
    const int r = pagekit::GetDeviceJsonText(m_pDeviceInfo, path, text);
    if (r != pagekit::util::Ok) return r;
    int v = key.FromText(text);
    // "UART" alone does not tell which unit is fitted, so the UIB key decides: "Serial" gives 512
    // and "Bluetooth" gives 256. With neither, the value cannot be represented and the read fails.
    if (v == -1) {
        const JsonReader read = DeviceReader(m_pDeviceInfo);
        if (reads(read, "UIB", "Serial"))
            v = wide::kUartSerial;
        else if (reads(read, "UIB", "Bluetooth"))
            v = wide::kUartBluetooth;
        else
            return wide::NotSupported;
    }
    // Both are set together, so a value just read does not count as a change. The out pointer may
    // be null.
    m_nCurrent = m_nSaved = v;
    if (value) *value = v;
    return r;
}

std::string CInterfaceSelectSetting::TextOf(int value)
{
    std::string text;
    Key::InterfaceSelect().ToText(value, text);
    return text;
}

int CInterfaceSelectSetting::Write(int parserKind)
{
    if (!IsSupported() || !m_pDeviceInfo) return wide::NotSupported;
    std::string path;
    Key::InterfaceSelect().GetKeyPath(path);
    const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, path, TextOf(m_nCurrent));
    // A value that did not reach the request stays a change.
    if (r == pagekit::util::Ok) m_nSaved = m_nCurrent;
    return r;
}

std::string CInterfaceSelectSetting::GetModelName() const
{
    return modelText(m_pModelInfo, "ModelName", kModelNameSize);
}

// The low byte cannot tell all codes apart: 127 stays 127, but 256 and 512 both become 0, the same
// as code 0.
CustomizeItem CInterfaceSelectSetting::ValueItem() const
{
    return {wide::kSelectionValueId, 0, static_cast<WORD>(m_nCurrent & 0xFF)};
}

// Follows the same rule as the interface selection: only missing managers are taken, and only
// those are flagged for Release.
void CTetheringSetting::Attach(IRequestApp* app)
{
    m_pRequestApp = app;
    m_pEngines = fromBroker<IEngineManager>(app, reqif::EngineManager);
    if (!m_pDeviceInfo)
        m_pDeviceInfo = takeManager<IDeviceInfoManager>(m_pEngines, enginetype::DeviceInfo, m_bHeldInfo);
    if (!m_pMemorySwitches)
        m_pMemorySwitches =
            takeManager<IMemorySwitchManager>(m_pEngines, enginetype::MemorySwitch, m_bHeldSwitches);
}

void CTetheringSetting::Release()
{
    if (m_bHeldInfo) m_pDeviceInfo = nullptr;
    if (m_bHeldSwitches) m_pMemorySwitches = nullptr;
    giveBack(m_pEngines, enginetype::DeviceInfo, m_bHeldInfo);
    giveBack(m_pEngines, enginetype::MemorySwitch, m_bHeldSwitches);
}

void CTetheringSetting::SetSources(IDeviceInfoManager* info, IMemorySwitchManager* switches)
{
    m_pDeviceInfo = info;
    m_pMemorySwitches = switches;
}

// Not a pure query: it also points m_nKeyFlag at the key found, which KeyPath and TextOf then
// follow. When both keys exist the tethering key is checked last and wins; when neither does, the
// flag keeps its old value.
bool CTetheringSetting::IsSupported()
{
    if (!m_pDeviceInfo) return false;
    bool supported = false;
    std::string path;
    Key::USB2LAN::Active().GetKeyPath(path);
    if (pagekit::HasDeviceJsonValue(m_pDeviceInfo, path)) {
        m_nKeyFlag = Usb2Lan;
        supported = true;
    }
    Key::USB::NetworkTethering().GetKeyPath(path);
    if (pagekit::HasDeviceJsonValue(m_pDeviceInfo, path)) {
        m_nKeyFlag = Tethering;
        supported = true;
    }
    return supported;
}

int CTetheringSetting::Read(int* value)
{
    if (!IsSupported()) return wide::NotSupported;
    bool any = false;
    const Key::USB2LAN::Active usb2lan;
    const Key::USB::NetworkTethering tethering;
    // Indexed by KeyFlag, so the order here must match the enum values 0 and 1.
    const JSONKey::CWordSetting* keys[] = {&usb2lan, &tethering};
    // The tethering key is read last and overwrites the USB2LAN result. If USB2LAN reads "ON" and
    // tethering reads "Android", the current code ends as 2 with the flag on Tethering; if
    // tethering cannot be read, 1 and Usb2Lan remain.
    for (int flag : {Usb2Lan, Tethering}) {
        std::string path, text;
        keys[flag]->GetKeyPath(path);
        if (pagekit::GetDeviceJsonText(m_pDeviceInfo, path, text) != pagekit::util::Ok) continue;
        m_nCurrent = m_nSaved = keys[flag]->FromText(text);
        m_nKeyFlag = flag;
        any = true;
    }
    if (!any) return wide::NotSupported;
    if (value) *value = m_nCurrent;
    // Success is a literal 1 here, not the result of the JSON call as in the interface selection's
    // Read.
    return 1;
}

std::string CTetheringSetting::KeyPath() const
{
    std::string path;
    if (m_nKeyFlag == Tethering)
        Key::USB::NetworkTethering().GetKeyPath(path);
    else
        Key::USB2LAN::Active().GetKeyPath(path);
    return path;
}

// The same code means different words under the two keys: 1 is "ON" for USB2LAN but "iOS" for
// tethering. The flag must therefore be settled before this is called.
std::string CTetheringSetting::TextOf(int value) const
{
    std::string text;
    if (m_nKeyFlag == Tethering)
        Key::USB::NetworkTethering().ToText(value, text);
    else
        Key::USB2LAN::Active().ToText(value, text);
    return text;
}

int CTetheringSetting::Write(int parserKind)
{
    // Must come before KeyPath and TextOf, because it refreshes the flag from which both choose
    // their key.
    if (!IsSupported()) return wide::NotSupported;
    const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, KeyPath(), TextOf(m_nCurrent));
    // After a failed request the old saved code stays, so the value still differs from the current
    // one and can be sent again.
    if (r == pagekit::util::Ok) m_nSaved = m_nCurrent;
    return r;
}

// Built from the current code alone; it does not look at the key flag or ask the printer.
MemorySwitchRecord CTetheringSetting::SwitchRecord() const
{
    return MemorySwitchRecord::keepAll(wide::kTetheringSwitch)
        .set(wide::kTetheringPosition, static_cast<BYTE>(m_nCurrent));
}
