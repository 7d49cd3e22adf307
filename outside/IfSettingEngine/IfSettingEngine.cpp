// The interface settings through the settings exchange of the device-information engine
// (GS ( y; outside/DeviceSpecEngine/README.md): reads take the printer's tree, writes apply the
// keys of the JSON kind, so that both kinds of host meet the same settings. Handles are slots of
// one table in the library, so that a stale or foreign pointer given to the release is refused.
#include "outside/IfSettingEngine/IfSettingEngine.h"

#include "outside/EngineKit/CallbackSlot.h"
#include "outside/EngineKit/HandleTable.h"
#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/PortChannel.h"
#include "outside/EngineKit/SettingsClient.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <cstring>
#include <string>

namespace {

using namespace engineabi;

// Exported calls turn a handle into a slot, check their arguments and then exchange settings with
// the printer as paths and text values over the slot's port channel. Reads fetch the whole tree
// and pick their keys from it. Writes become a set of keys that is either gathered in the slot's
// open write or sent at once as one apply, which may end in a restart command. The slot's lock is
// held across an exchange, so that one request and its reply stay together when threads share a
// handle.
constexpr DWORD kTreeTimeoutMs = 10000;

struct Slot {
    bool used = false;
    enginekit::PortChannel channel;
    enginekit::CallbackSlot progress;
    bool writeOpen = false;        // between IfBeginWrite and IfCommitWrite
    enginekit::JsonTree request;   // the open write's keys
    std::mutex lock;
};

// Sixteen slots bound the number of handles that can be open at the same time.
enginekit::HandleTable<Slot, 16> g_handles;

Slot* live(void* handle) { return g_handles.Live(handle); }

// The printer's tree, or the engine result that kept it.
int readTree(Slot& s, enginekit::JsonTree& tree)
{
    if (!s.channel.hasPort()) return kNoEngine;
    std::string body;
    int r = s.channel.exchange(enginekit::exchangeCommand(enginekit::exchange::ReadTree),
                               enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
    if (r != kOk) return r;
    auto reply = enginekit::parseExchangeReply(body);
    // A reply that cannot be parsed is reported like one that never came, and so is a tree that
    // does not load below.
    if (!reply) return kTimedOut;
    if (reply->status != '0') return enginekit::resultOf(reply->status);
    return tree.load(reply->json) ? kOk : kTimedOut;
}

// One apply of the request's keys; the printer restarts when it says a changed key needs it.
int apply(Slot& s, const enginekit::JsonTree& request)
{
    if (!s.channel.hasPort()) return kNoEngine;
    constexpr int kSent = 50, kTaken = 100;
    // The call is made while the exported function holds the slot's lock, so a callback must not
    // make a locked call on the same handle. A write that fails later leaves the host with 50 and
    // no 100.
    s.progress.notify(kSent);
    std::string body;
    int r = s.channel.exchange(enginekit::stagedCommand(request.text(), enginekit::exchange::Apply),
                               enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
    if (r != kOk) return r;
    auto reply = enginekit::parseExchangeReply(body);
    if (!reply) return kTimedOut;
    if (reply->status != '0') return enginekit::resultOf(reply->status);
    auto outcome = enginekit::parseApplyReply(reply->json);
    if (!outcome) return kTimedOut;
    // The restart is sent only when the apply's reply asks for it, and no answer is awaited. Its
    // result replaces r: if sending fails, the caller gets that error and no 100, although the
    // printer has already taken the keys.
    if (outcome->restart) r = s.channel.write(enginekit::exchangeCommand(enginekit::exchange::Restart));
    if (r == kOk) s.progress.notify(kTaken);
    return r;
}

// A write: kept in the open write, else applied at once.
int write(Slot& s, const std::map<std::string, std::string>& keys)
{
    // In an open write kOk means only that the keys are held; what the printer thinks of them
    // shows at the commit.
    if (s.writeOpen) {
        for (const auto& [path, value] : keys) s.request.set(path, value);
        return kOk;
    }
    enginekit::JsonTree request;
    for (const auto& [path, value] : keys) request.set(path, value);
    return apply(s, request);
}

// Eight binary digits, position 8 first.
std::optional<BYTE> dipSwitchOf(const std::string& digits)
{
    if (digits.size() != 8) return std::nullopt;
    BYTE value = 0;
    for (char c : digits) {
        if (c != '0' && c != '1') return std::nullopt;
        // The first digit ends up in bit 7: "01001100" runs through 0, 1, 2, 4, 9, 19, 38 and 76,
        // which is 0x4C.
        value = static_cast<BYTE>(value << 1 | (c - '0'));
    }
    return value;
}

constexpr const char* kUsbClass = "Setting/Interface/USB/Class";
constexpr const char* kSerial = "Setting/Interface/Serial/";
constexpr DWORD kBaudRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The serial keys of the fields the record's mask gives; false for a value outside their words.
bool serialKeys(const IfParameters& p, std::map<std::string, std::string>& keys)
{
    const std::string serial = kSerial;
    if (p.mask & IFS_BAUD_RATE) {
        // The rate must match the list exactly and is not rounded: 12345 is refused.
        if (std::find(std::begin(kBaudRates), std::end(kBaudRates), p.baudRate) == std::end(kBaudRates))
            return false;
        keys[serial + "BaudRate"] = std::to_string(p.baudRate);
    }
    if (p.mask & IFS_PARITY) {
        // A refusal here can leave the baud rate already in keys. The caller drops the map on
        // false, so 9600 with parity '3' writes neither.
        if (p.parity < '0' || p.parity > '2') return false;
        keys[serial + "ParityCheck"] = p.parity == '0' ? "No" : "Yes";
        // No parity leaves the selection key out, so the printer keeps its former Odd or Even: '2'
        // writes "Yes" and "Even", '0' writes just "No".
        if (p.parity != '0') keys[serial + "SelectionOfParity"] = p.parity == '2' ? "Even" : "Odd";
    }
    if (p.mask & IFS_FLOW_CONTROL) {
        if (p.flowControl != '0' && p.flowControl != '1') return false;
        keys[serial + "Handshaking"] = p.flowControl == '1' ? "XON/XOFF" : "DTR/DSR";
    }
    if (p.mask & IFS_DATA_BITS) {
        if (p.dataBits != '7' && p.dataBits != '8') return false;
        keys[serial + "WordLength"] = p.dataBits == '7' ? "7bits" : "8bits";
    }
    return true;
}

// The requested fields from the tree; -5003 when the printer lacks one (the others are filled).
int fillParameters(const enginekit::JsonTree& tree, IfParameters& p)
{
    int result = kOk;
    // A missing key is noted in result without stopping, so the remaining fields are still filled.
    auto key = [&](const std::string& path) {
        auto v = tree.get(path);
        if (!v) result = kNoSuchItem;
        return v;
    };
    if (p.mask & IFS_DIP_SWITCHES) {
        auto one = key("PrinterSpec/Device/DipSwitch1");
        auto two = key("PrinterSpec/Device/DipSwitch2");
        // A missing or malformed bank reads as 0, but only a missing one changes the result. A
        // bank of 0x4C packs to 0x40C.
        p.dipSwitch1 = packDipSwitch(one ? dipSwitchOf(*one).value_or(0) : 0);
        p.dipSwitch2 = packDipSwitch(two ? dipSwitchOf(*two).value_or(0) : 0);
    }
    if (p.mask & IFS_USB_CLASS)
        if (auto v = key(kUsbClass)) p.usbClass = *v == "Printer" ? 1 : 0;
    if (p.mask & IFS_BAUD_RATE)
        if (auto v = key(std::string(kSerial) + "BaudRate"))
            p.baudRate = static_cast<DWORD>(std::strtoul(v->c_str(), nullptr, 10));
    if (p.mask & IFS_PARITY)
        if (auto check = key(std::string(kSerial) + "ParityCheck")) {
            // This key is read without the lambda, so its absence does not turn the result into
            // -5003; parity that is on then reads as odd.
            auto which = tree.get(std::string(kSerial) + "SelectionOfParity");
            p.parity = *check != "Yes" ? '0' : (which && *which == "Even") ? '2' : '1';
        }
    // Words are compared exactly, and anything but "XON/XOFF" counts as DTR/DSR. The word length
    // below likewise falls back to '8'.
    if (p.mask & IFS_FLOW_CONTROL)
        if (auto v = key(std::string(kSerial) + "Handshaking")) p.flowControl = *v == "XON/XOFF" ? '1' : '0';
    if (p.mask & IFS_DATA_BITS)
        if (auto v = key(std::string(kSerial) + "WordLength")) p.dataBits = *v == "7bits" ? '7' : '8';
    return result;
}

constexpr const char* kBluetooth = "Setting/Interface/Bluetooth/";

// The security levels' words and switch texts; LE Secure Connections marks the 8th position of
// the Middle text.
struct SecurityLevel {
    const char* word;
    const char* switches;
};
// The order is relied on: levelOfSwitches takes index 3 for LE Secure Connections and searches
// only the three before it. That last text differs from Middle's in the 8th position alone.
constexpr SecurityLevel kSecurityLevels[] = {
    {"Low", "41001000"},
    {"Middle", "41001010"},
    {"High", "41111010"},
    {"LESecureConnections", "41001011"},
};

const SecurityLevel* levelOfWord(const std::string& word)
{
    for (const SecurityLevel& l : kSecurityLevels)
        if (word == l.word) return &l;
    return nullptr;
}

// The level a switch text stands for: the 8th position alone marks LE Secure Connections.
const SecurityLevel* levelOfSwitches(const char* text)
{
    // The text needs at least 8 readable characters and no terminator. With '1' in the 8th place
    // the first seven are not looked at.
    if (text[7] == '1') return &kSecurityLevels[3];
    for (size_t i = 0; i < 3; ++i)
        if (std::memcmp(text, kSecurityLevels[i].switches, 7) == 0) return &kSecurityLevels[i];
    return nullptr;
}

// The tree's key of an item and how its value reads and writes.
struct BluetoothItem {
    int code;
    const char* key;
    // An item that is not readable reads as empty with success; one that is not writable is
    // refused.
    bool readable, writable;
};
constexpr BluetoothItem kBluetoothItems[] = {
    {IFS_BT_ADDRESS, "BDAddress", true, false},
    {IFS_BT_PASSKEY, "Passkey", false, true},
    {IFS_BT_DEVICE_NAME, "DeviceName", true, true},
    {IFS_BT_AUTO_RECONNECT, "iOsAutoReconnection", true, true},
    {IFS_BT_LOW_POWER, "LowPowerLevel", true, true},
};
// The lengths are counted on the UTF-8 text after conversion, so a character outside ASCII uses
// more than one of them.
constexpr size_t kPasskeyMax = 16, kDeviceNameMax = 64, kLowPowerLength = 9;

const BluetoothItem* itemOf(int code)
{
    for (const BluetoothItem& i : kBluetoothItems)
        if (i.code == code) return &i;
    return nullptr;
}

// The group of the security switches and its letters, one a position.
constexpr int kSecurityGroup = 13;
constexpr char kFirstSwitchLetter = 'R', kLastSwitchLetter = 'X';

}   // namespace

IFS_API void* IfCreateHandle(void* port)
{
    if (!port) return nullptr;
    // The void pointer is cast straight to IPortIo, so a host object with several bases must be
    // converted to that face before it is passed.
    return g_handles.Take(
        [port](Slot& s) { s.channel = enginekit::PortChannel(static_cast<IPortIo*>(port)); });
}

IFS_API void IfReleaseHandle(void* handleAddress)
{
    // The slot is emptied for its next holder. Keys of an open write are dropped without being
    // sent.
    g_handles.Release(handleAddress, [](Slot& s) {
        s.channel = enginekit::PortChannel();
        s.progress.clear();
        s.writeOpen = false;
        s.request.Clear();
    });
}

IFS_API int IfRegisterProgress(void* handle, IFS_PROGRESS callback, void* context)
{
    Slot* s = live(handle);
    return s ? s->progress.set(callback, context) : kBadArgument;
}

IFS_API int IfUnregisterProgress(void* handle)
{
    Slot* s = live(handle);
    return s ? s->progress.clear() : kBadArgument;
}

IFS_API int IfReadParameters(void* handle, IfParameters* parameters, int)
{
    Slot* s = live(handle);
    if (!s || !parameters) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    enginekit::JsonTree tree;
    // The whole tree is fetched whatever the mask asks for, even for a mask of 0.
    int r = readTree(*s, tree);
    if (r != kOk) return r;
    return fillParameters(tree, *parameters);
}

IFS_API int IfWriteUsbClass(void* handle, BYTE usbClass, int)
{
    Slot* s = live(handle);
    if (!s || usbClass > 1) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    // "Vender" is the word the printer's tree uses, so its spelling has to stay.
    return write(*s, {{kUsbClass, usbClass ? "Printer" : "Vender"}});
}

IFS_API int IfWriteSerialParameters(void* handle, const IfParameters* parameters)
{
    Slot* s = live(handle);
    std::map<std::string, std::string> keys;
    // The null checks come first because serialKeys dereferences the record. Values are checked
    // before the lock is taken and before anything is sent.
    if (!s || !parameters || !serialKeys(*parameters, keys)) return kBadArgument;
    // A mask without serial fields, such as the USB class alone, succeeds here without an empty
    // apply going to the printer.
    if (keys.empty()) return kOk;
    std::lock_guard<std::mutex> l(s->lock);
    return write(*s, keys);
}

IFS_API int IfBeginWrite(void* handle)
{
    Slot* s = live(handle);
    if (!s) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    s->request.Clear();
    s->writeOpen = true;
    return kOk;
}

IFS_API int IfCommitWrite(void* handle)
{
    Slot* s = live(handle);
    if (!s) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    if (!s->writeOpen) return kOk;
    // The write is closed before the apply, and its keys are cleared whatever the result. After a
    // failure the host has to begin again and give the keys anew.
    s->writeOpen = false;
    if (s->request.empty()) return kOk;
    const int r = apply(*s, s->request);
    s->request.Clear();
    return r;
}

IFS_API int IfReadSecurity(void* handle, BYTE* record)
{
    Slot* s = live(handle);
    if (!s || !record) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    enginekit::JsonTree tree;
    int r = readTree(*s, tree);
    if (r != kOk) return r;
    auto word = tree.get(std::string(kBluetooth) + "SecurityLevel");
    const SecurityLevel* level = word ? levelOfWord(*word) : nullptr;
    // The record is untouched up to this point, so a failed read leaves the caller's bytes as they
    // were.
    if (!level) return kNoSuchItem;
    const auto spec = tree.get(std::string(kBluetooth) + "SecurityLevel_Spec").value_or("");
    std::memset(record, 0, IFS_SECURITY_RECORD);
    record[0] = spec.find("High") != std::string::npos ? 1 : 0;
    // The 8 characters fill bytes 16 to 23, the end of the 24-byte record, so there is no room for
    // a terminator.
    std::memcpy(record + IFS_SECURITY_SWITCHES, level->switches, 8);
    return kOk;
}

IFS_API int IfWriteSecurity(void* handle, const BYTE* record)
{
    Slot* s = live(handle);
    if (!s || !record) return kBadArgument;
    // Only the switch text is taken from the record; byte 0, which a read fills, is ignored.
    const SecurityLevel* level =
        levelOfSwitches(reinterpret_cast<const char*>(record + IFS_SECURITY_SWITCHES));
    if (!level) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    return write(*s, {{std::string(kBluetooth) + "SecurityLevel", level->word}});
}

IFS_API int IfBuildGroupCommand(void* handle, int group, char letter, const char* value, DWORD valueLength,
                                BYTE* buffer, DWORD size, DWORD* length)
{
    // The handle only has to be live: the command is built without the port or the slot's lock,
    // and sending it is up to the host.
    if (!live(handle) || group != kSecurityGroup || letter < kFirstSwitchLetter ||
        letter > kLastSwitchLetter || !value || valueLength != 1 || value[0] < '0' || value[0] > '9' ||
        !length)
        return kBadArgument;
    // A quiet apply of the switch's own key, which the printer takes when the host sends it and
    // answers nothing, so that no reply is left for the host's next request.
    enginekit::JsonTree request;
    // The letter becomes the last part of the path, so 'R' sets
    // Setting/Interface/Bluetooth/SecuritySwitch/R.
    request.set(std::string(kBluetooth) + "SecuritySwitch/" + letter, std::string(1, value[0]));
    const enginekit::Bytes bytes =
        enginekit::stagedCommand(request.text(), enginekit::exchange::ApplyQuietly);
    *length = static_cast<DWORD>(bytes.size());
    // The length is already stored, so a call with a null buffer tells the host how much room it
    // needs.
    if (!buffer || size < bytes.size()) return kNeedSize;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return kOk;
}

IFS_API int IfReadItem(void* handle, int item, char* buffer, DWORD size, DWORD* length)
{
    Slot* s = live(handle);
    const BluetoothItem* it = itemOf(item);
    if (!s || !it || !length) return kBadArgument;
    std::string bytes;   // the passkey is never told: it reads as empty
    if (it->readable) {
        std::lock_guard<std::mutex> l(s->lock);
        enginekit::JsonTree tree;
        int r = readTree(*s, tree);
        if (r != kOk) return r;
        auto v = tree.get(kBluetooth + std::string(it->key));
        if (!v) return kNoSuchItem;
        // Any word but "Invalid" reads as "1"; IfWriteItem does the reverse with "Valid" and
        // "Invalid".
        if (item == IFS_BT_AUTO_RECONNECT) *v = *v == "Invalid" ? "0" : "1";
        bytes = plat::encode(CP_OEMCP, plat::toUtf16(*v));
    }
    *length = static_cast<DWORD>(bytes.size());
    // A null buffer gives kNeedSize even for an empty value, when the length stored is 0.
    if (!buffer || size < bytes.size()) return kNeedSize;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return kOk;
}

IFS_API int IfWriteItem(void* handle, int item, const char* value, DWORD length)
{
    Slot* s = live(handle);
    const BluetoothItem* it = itemOf(item);
    if (!s || !it || !it->writable || (!value && length)) return kBadArgument;
    // A null value is allowed with length 0 and stands for the empty text, which the cases below
    // refuse.
    std::string text = plat::toUtf8(plat::decode(CP_OEMCP, std::string_view(value ? value : "", length)));
    switch (item) {
    case IFS_BT_PASSKEY:
        // Never an empty passkey: the printer would be open to everyone.
        if (text.empty() || text.size() > kPasskeyMax) return kBadArgument;
        break;
    case IFS_BT_DEVICE_NAME:
        if (text.empty() || text.size() > kDeviceNameMax) return kBadArgument;
        break;
    case IFS_BT_AUTO_RECONNECT:
        if (text != "0" && text != "1") return kBadArgument;
        text = text == "1" ? "Valid" : "Invalid";
        break;
    case IFS_BT_LOW_POWER:
        if (text.size() != kLowPowerLength) return kBadArgument;
        break;
    default: break;
    }
    std::lock_guard<std::mutex> l(s->lock);
    return write(*s, {{kBluetooth + std::string(it->key), text}});
}
