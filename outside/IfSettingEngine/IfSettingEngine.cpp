// The interface settings through the settings exchange of the device-information engine
// (GS ( y; outside/DeviceSpecEngine/README.md): reads take the printer's tree, writes apply the
// keys of the JSON kind, so that both kinds of host meet the same settings. Handles are slots of
// one table in the library, so that a stale or foreign pointer given to the release is refused.
#include "outside/IfSettingEngine/IfSettingEngine.h"

#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/PortChannel.h"
#include "outside/EngineKit/SettingsClient.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace {

using namespace engineabi;

constexpr DWORD kTreeTimeoutMs = 10000;

struct Slot {
    bool used = false;
    enginekit::PortChannel channel;
    std::mutex lock;
};

std::mutex g_table;
std::array<Slot, 16> g_slots;

Slot* slotOf(void* p)
{
    auto* s = static_cast<Slot*>(p);
    if (s < g_slots.data() || s >= g_slots.data() + g_slots.size()) return nullptr;
    if ((reinterpret_cast<std::uintptr_t>(s) - reinterpret_cast<std::uintptr_t>(g_slots.data())) % sizeof(Slot))
        return nullptr;
    return s;
}

Slot* live(void* handle)
{
    std::lock_guard<std::mutex> l(g_table);
    Slot* s = slotOf(handle);
    return s && s->used ? s : nullptr;
}

// The printer's tree, or the engine result that kept it.
int readTree(Slot& s, enginekit::JsonTree& tree)
{
    if (!s.channel.hasPort()) return kNoEngine;
    std::string body;
    int r = s.channel.exchange(enginekit::exchangeCommand(enginekit::exchange::ReadTree),
                               enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
    if (r != kOk) return r;
    auto reply = enginekit::parseExchangeReply(body);
    if (!reply) return kTimedOut;
    if (reply->status != '0') return enginekit::resultOf(reply->status);
    return tree.load(reply->json) ? kOk : kTimedOut;
}

// One apply of the request's keys; the printer restarts when it says a changed key needs it.
int apply(Slot& s, const enginekit::JsonTree& request)
{
    if (!s.channel.hasPort()) return kNoEngine;
    std::string body;
    int r = s.channel.exchange(enginekit::stagedCommand(request.text(), enginekit::exchange::Apply),
                               enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
    if (r != kOk) return r;
    auto reply = enginekit::parseExchangeReply(body);
    if (!reply) return kTimedOut;
    if (reply->status != '0') return enginekit::resultOf(reply->status);
    auto outcome = enginekit::parseApplyReply(reply->json);
    if (!outcome) return kTimedOut;
    if (outcome->restart) return s.channel.write(enginekit::exchangeCommand(enginekit::exchange::Restart));
    return kOk;
}

// Eight binary digits, position 8 first.
std::optional<BYTE> dipSwitchOf(const std::string& digits)
{
    if (digits.size() != 8) return std::nullopt;
    BYTE value = 0;
    for (char c : digits) {
        if (c != '0' && c != '1') return std::nullopt;
        value = static_cast<BYTE>(value << 1 | (c - '0'));
    }
    return value;
}

constexpr const char* kUsbClass = "Setting/Interface/USB/Class";
constexpr const char* kSerial = "Setting/Interface/Serial/";

// The requested fields from the tree; -5003 when the printer lacks one (the others are filled).
int fillParameters(const enginekit::JsonTree& tree, IfParameters& p)
{
    int result = kOk;
    auto key = [&](const std::string& path) {
        auto v = tree.get(path);
        if (!v) result = kNoSuchItem;
        return v;
    };
    if (p.mask & IFS_DIP_SWITCHES) {
        auto one = key("PrinterSpec/Device/DipSwitch1");
        auto two = key("PrinterSpec/Device/DipSwitch2");
        p.dipSwitch1 = packDipSwitch(one ? dipSwitchOf(*one).value_or(0) : 0);
        p.dipSwitch2 = packDipSwitch(two ? dipSwitchOf(*two).value_or(0) : 0);
    }
    if (p.mask & IFS_USB_CLASS)
        if (auto v = key(kUsbClass)) p.usbClass = *v == "Printer" ? 1 : 0;
    if (p.mask & IFS_BAUD_RATE)
        if (auto v = key(std::string(kSerial) + "BaudRate")) p.baudRate = static_cast<DWORD>(std::strtoul(v->c_str(), nullptr, 10));
    if (p.mask & IFS_PARITY)
        if (auto check = key(std::string(kSerial) + "ParityCheck")) {
            auto which = tree.get(std::string(kSerial) + "SelectionOfParity");
            p.parity = *check != "Yes" ? '0' : (which && *which == "Even") ? '2' : '1';
        }
    if (p.mask & IFS_FLOW_CONTROL)
        if (auto v = key(std::string(kSerial) + "Handshaking")) p.flowControl = *v == "XON/XOFF" ? '1' : '0';
    if (p.mask & IFS_DATA_BITS)
        if (auto v = key(std::string(kSerial) + "WordLength")) p.dataBits = *v == "7bits" ? '7' : '8';
    return result;
}

}   // namespace

IFS_API void* IfCreateHandle(void* port)
{
    if (!port) return nullptr;
    std::lock_guard<std::mutex> l(g_table);
    for (Slot& s : g_slots) {
        if (s.used) continue;
        s.used = true;
        s.channel = enginekit::PortChannel(static_cast<IPortIo*>(port));
        return &s;
    }
    return nullptr;
}

IFS_API void IfReleaseHandle(void* handleAddress)
{
    if (!handleAddress) return;
    std::lock_guard<std::mutex> l(g_table);
    Slot* s = slotOf(handleAddress);
    void** holder = nullptr;
    if (!s) {
        holder = static_cast<void**>(handleAddress);
        s = slotOf(*holder);
    }
    if (!s || !s->used) return;
    std::lock_guard<std::mutex> sl(s->lock);
    s->used = false;
    s->channel = enginekit::PortChannel();
    if (holder) *holder = nullptr;
}

IFS_API int IfReadParameters(void* handle, IfParameters* parameters, int)
{
    Slot* s = live(handle);
    if (!s || !parameters) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    enginekit::JsonTree tree;
    int r = readTree(*s, tree);
    if (r != kOk) return r;
    return fillParameters(tree, *parameters);
}

IFS_API int IfWriteUsbClass(void* handle, BYTE usbClass, int)
{
    Slot* s = live(handle);
    if (!s || usbClass > 1) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    enginekit::JsonTree request;
    request.set(kUsbClass, usbClass ? "Printer" : "Vender");
    return apply(*s, request);
}
