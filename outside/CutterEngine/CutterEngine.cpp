// The cutter engine: an engine object whose operations keep a cut mode and a feed, and send the
// cut command (GS V 65/66 n, GS V 0/1).
#include "outside/EngineKit/CallbackSlot.h"
#include "outside/EngineKit/PortChannel.h"

#include <mutex>

namespace {

using namespace engineabi;
using enginekit::Bytes;

constexpr std::uint8_t GS = 0x1D, DLE = 0x10, EOT = 0x04;

class CutterEngine final : public ICutterObject {
public:
    explicit CutterEngine(IPortIoEx* port) : m_channel(port) {}

    int RegisterCallback(EngineCallback cb, void* context) override { return m_callback.set(cb, context); }
    int UnregisterCallback() override { return m_callback.clear(); }

    int SetCutMode(INT_PTR mode) override
    {
        if (mode != 0 && mode != 1) return keep(kBadArgument);
        std::lock_guard<std::mutex> l(m_lock);
        m_cutMode = static_cast<int>(mode);
        return keepLocked(kOk);
    }
    int SetFeedDots(INT_PTR dots) override
    {
        if (dots < 0 || dots > 255) return keep(kBadArgument);
        std::lock_guard<std::mutex> l(m_lock);
        m_feed = static_cast<int>(dots);
        return keepLocked(kOk);
    }
    int CutWith(INT_PTR mode, INT_PTR dots) override
    {
        if ((mode != 0 && mode != 1) || dots < 0 || dots > 255) return keep(kBadArgument);
        return send({GS, 'V', static_cast<std::uint8_t>(mode ? 66 : 65), static_cast<std::uint8_t>(dots)});
    }
    int GetCutMode(INT_PTR out) override { return readOut(out, m_cutMode); }
    int Cut() override
    {
        int mode, feed;
        {
            std::lock_guard<std::mutex> l(m_lock);
            mode = m_cutMode;
            feed = m_feed;
        }
        return CutWith(mode, feed);
    }
    int GetFeedDots(INT_PTR out) override { return readOut(out, m_feed); }
    int FullCut() override { return send({GS, 'V', 0}); }
    int PartialCut() override { return send({GS, 'V', 1}); }
    int ResetSettings() override
    {
        std::lock_guard<std::mutex> l(m_lock);
        m_cutMode = 1;
        m_feed = 0;
        m_timeoutMs = 5000;
        return keepLocked(kOk);
    }
    // 1 when the printer reports no autocutter error (DLE EOT 3 bit 3 clear), 0 when it does.
    int CheckCutter() override
    {
        std::lock_guard<std::mutex> l(m_lock);
        int r = m_channel.write({DLE, EOT, 3}, m_timeoutMs);
        Bytes b;
        if (r == kOk) r = m_channel.readBytes(1, b, m_timeoutMs);
        if (r != kOk) return keepLocked(r);
        return keepLocked((b[0] & 0x08) ? 0 : kOk);
    }
    int GetCutCount(INT_PTR out) override { return readOut(out, m_cuts); }
    int SetTimeout(INT_PTR ms) override
    {
        if (ms <= 0 || ms > 60000) return keep(kBadArgument);
        std::lock_guard<std::mutex> l(m_lock);
        m_timeoutMs = static_cast<DWORD>(ms);
        return keepLocked(kOk);
    }
    int GetLastResult() override
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_last;
    }
    void SetUserData(INT_PTR data) override
    {
        std::lock_guard<std::mutex> l(m_lock);
        m_userData = data;
    }

private:
    int keep(int r)
    {
        std::lock_guard<std::mutex> l(m_lock);
        return keepLocked(r);
    }
    int keepLocked(int r) { return m_last = r; }
    int readOut(INT_PTR out, const int& field)
    {
        if (!out) return keep(kBadArgument);
        std::lock_guard<std::mutex> l(m_lock);
        *reinterpret_cast<int*>(out) = field;
        return keepLocked(kOk);
    }
    int send(const Bytes& cmd)
    {
        std::lock_guard<std::mutex> l(m_lock);
        int r = m_channel.write(cmd, m_timeoutMs);
        if (r == kOk) ++m_cuts;
        return keepLocked(r);
    }

    std::mutex m_lock;
    enginekit::PortChannel m_channel;
    enginekit::CallbackSlot m_callback;
    int m_cutMode = 1;   // partial
    int m_feed = 0;
    int m_cuts = 0;
    int m_last = 0;
    DWORD m_timeoutMs = 5000;
    INT_PTR m_userData = 0;
};

}   // namespace

ENGINE_EXPORT void* Initialize(IPortIoEx* port)
{
    return static_cast<ICutterObject*>(new CutterEngine(port));
}
ENGINE_EXPORT void Finalize(void** engine)
{
    if (!engine || !*engine) return;
    delete static_cast<ICutterObject*>(*engine);
    *engine = nullptr;
}
ENGINE_EXPORT int RegisterCallback(void* e, EngineCallback cb, void* context)
{
    return e ? static_cast<ICutterObject*>(e)->RegisterCallback(cb, context) : kNoEngine;
}
ENGINE_EXPORT int UnregisterCallback(void* e)
{
    return e ? static_cast<ICutterObject*>(e)->UnregisterCallback() : kNoEngine;
}
