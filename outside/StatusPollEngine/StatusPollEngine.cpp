// The status-poll engine: an engine object that asks the printer one status byte, by real-time
// request (DLE EOT n) or by the transmit-status command (GS r n).
#include "outside/EngineKit/CallbackSlot.h"
#include "outside/EngineKit/PortChannel.h"

#include <mutex>

namespace {

using namespace engineabi;
using enginekit::Bytes;

constexpr std::uint8_t GS = 0x1D, DLE = 0x10, EOT = 0x04;

class StatusPollEngine final : public IStatusPollObject {
public:
    explicit StatusPollEngine(IPortIoEx* port) : m_channel(port) {}

    int RegisterCallback(EngineCallback cb, void* context) override { return m_callback.set(cb, context); }
    int UnregisterCallback() override { return m_callback.clear(); }

    int RealTimeStatus(INT_PTR n, INT_PTR out) override
    {
        if (n < 1 || n > 4) return kBadArgument;
        return ask({DLE, EOT, static_cast<std::uint8_t>(n)}, out);
    }
    int TransmitStatus(INT_PTR n, INT_PTR out) override
    {
        if (n != 1 && n != 2 && n != 4) return kBadArgument;
        return ask({GS, 'r', static_cast<std::uint8_t>(n)}, out);
    }

private:
    int ask(const Bytes& cmd, INT_PTR out)
    {
        if (!out) return kBadArgument;
        std::lock_guard<std::mutex> l(m_lock);
        int r = m_channel.write(cmd);
        Bytes b;
        if (r == kOk) r = m_channel.readBytes(1, b);
        if (r != kOk) return r;
        *reinterpret_cast<BYTE*>(out) = b[0];
        m_callback.notify(b[0]);
        return kOk;
    }

    std::mutex m_lock;
    enginekit::PortChannel m_channel;
    enginekit::CallbackSlot m_callback;
};

}   // namespace

ENGINE_EXPORT void* Initialize(IPortIoEx* port)
{
    return static_cast<IStatusPollObject*>(new StatusPollEngine(port));
}
ENGINE_EXPORT void Finalize(void** engine)
{
    if (!engine || !*engine) return;
    delete static_cast<IStatusPollObject*>(*engine);
    *engine = nullptr;
}
ENGINE_EXPORT int RegisterCallback(void* e, EngineCallback cb, void* context)
{
    return e ? static_cast<IStatusPollObject*>(e)->RegisterCallback(cb, context) : kNoEngine;
}
ENGINE_EXPORT int UnregisterCallback(void* e)
{
    return e ? static_cast<IStatusPollObject*>(e)->UnregisterCallback() : kNoEngine;
}
