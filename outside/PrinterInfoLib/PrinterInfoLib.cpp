// The printer's identity through the identity requests (GS I n) and its maintenance counters
// through GS g. Handles are slots of one table in the library, so that a stale or foreign
// pointer given to Finalize is recognised and refused.
#include "outside/PrinterInfoLib/PrinterInfoLib.h"

#include "outside/EngineKit/CallbackSlot.h"
#include "outside/EngineKit/HandleTable.h"
#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/PortChannel.h"

#include <array>
#include <mutex>

namespace {

using namespace engineabi;
using enginekit::Bytes;

constexpr std::uint8_t GS = 0x1D;
constexpr DWORD kReplyMs = 3000;

struct Slot {
    bool used = false;
    enginekit::PortChannel channel;
    enginekit::CallbackSlot callback;
    std::array<std::string, 6> texts;
    std::mutex lock;
};

enginekit::HandleTable<Slot, 16> g_handles;

Slot* live(void* handle) { return g_handles.Live(handle); }

void* open(void* port)
{
    if (!port) return nullptr;
    return g_handles.Take([port](Slot& s) {
        s.channel = enginekit::PortChannel(static_cast<IPortIo*>(port));
        s.callback.clear();
        s.texts = {};
    });
}

void close(void* p)
{
    g_handles.Release(p, [](Slot& s) {
        s.channel = enginekit::PortChannel();
        s.callback.clear();
    });
}

int identityText(Slot& s, std::uint8_t n, std::string& out)
{
    return s.channel.exchange({GS, 'I', n}, {'_'}, out, kReplyMs);
}

}   // namespace

ENGINE_EXPORT void* Initialize(void* port) { return open(port); }
ENGINE_EXPORT void Finalize(void* handleOrAddress) { close(handleOrAddress); }
ENGINE_EXPORT void* CreateInfoHandle(void* port) { return open(port); }
ENGINE_EXPORT void ReleaseInfoHandle(void* handleOrAddress) { close(handleOrAddress); }

ENGINE_EXPORT int RegisterCallback(void* handle, PIL_CALLBACK cb, void* context)
{
    Slot* s = live(handle);
    return s ? s->callback.set(cb, context) : kBadArgument;
}

ENGINE_EXPORT int UnregisterCallback(void* handle)
{
    Slot* s = live(handle);
    return s ? s->callback.clear() : kBadArgument;
}

ENGINE_EXPORT int GetPrinterInformation(void* handle, PrinterInformation* info, int)
{
    Slot* s = live(handle);
    if (!s || !info) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    struct Row {
        DWORD bit;
        std::uint8_t request;
        const char* PrinterInformation::*field;
    };
    static const Row rows[] = {
        {PIL_SERIAL, 0x44, &PrinterInformation::serialNumber},
        {PIL_PRODUCT, 0x43, &PrinterInformation::productName},
        {PIL_MANUFACTURER, 0x42, &PrinterInformation::manufacturer},
        {PIL_FIRMWARE, 0x41, &PrinterInformation::firmwareVersion},
        {PIL_LANGUAGE, 0x45, &PrinterInformation::language},
        {~DWORD{0}, 0x43, &PrinterInformation::modelName},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        info->*rows[i].field = nullptr;
        if (rows[i].bit != ~DWORD{0} && !(info->mask & rows[i].bit)) continue;
        int r = identityText(*s, rows[i].request, s->texts[i]);
        if (r != kOk) return r;
        info->*rows[i].field = s->texts[i].c_str();
    }
    return kOk;
}

ENGINE_EXPORT int GetPrinterInfo(void* handle, int n, char* buffer, DWORD size, DWORD* needed)
{
    Slot* s = live(handle);
    if (!s || n < 0x41 || n > 0x45) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    std::string t;
    int r = identityText(*s, static_cast<std::uint8_t>(n), t);
    if (r != kOk) return r;
    return enginekit::copyText(t, buffer, size, needed);
}

ENGINE_EXPORT int GetPrinterName(void* handle, char* buffer, DWORD size, DWORD* needed)
{
    return GetPrinterInfo(handle, 0x43, buffer, size, needed);
}

ENGINE_EXPORT int GetDeviceID(void* handle, INT* id)
{
    Slot* s = live(handle);
    if (!s || !id) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    int r = s->channel.write({GS, 'I', 1}, kReplyMs);
    Bytes b;
    if (r == kOk) r = s->channel.readBytes(1, b, kReplyMs);
    if (r != kOk) return r;
    *id = b[0];
    return kOk;
}

ENGINE_EXPORT int GetMaintenanceCounter(void* handle, int number, int kind, DWORD* value)
{
    Slot* s = live(handle);
    if (!s || !value || number < 1 || number > 127 || (kind != 0 && kind != 1)) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    int n = kind ? number + 128 : number;
    std::string t;
    int r = s->channel.exchange({GS, 'g', 2, 0, static_cast<std::uint8_t>(n), 0}, {'_'}, t, kReplyMs);
    if (r != kOk) return r;
    if (t.empty() || t.size() > 10) return kTimedOut;
    unsigned long long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return kTimedOut;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > 0xFFFFFFFFull) return kTimedOut;
    *value = static_cast<DWORD>(v);
    return kOk;
}

ENGINE_EXPORT int ResetMaintenanceCounter(void* handle, int number)
{
    Slot* s = live(handle);
    if (!s || number < 1 || number > 127) return kBadArgument;
    std::lock_guard<std::mutex> l(s->lock);
    return s->channel.write({GS, 'g', 0, 0, static_cast<std::uint8_t>(number), 0}, kReplyMs);
}
