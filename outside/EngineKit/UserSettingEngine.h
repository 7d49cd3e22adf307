// What the user-setting engines (memory switches, customize values) share: the holder's callback,
// the port, the setting mode and the lock that keeps one exchange at a time.
#pragma once

#include "outside/EngineKit/CallbackSlot.h"
#include "outside/EngineKit/UserSetting.h"

#include <mutex>
#include <string>

namespace enginekit {

class UserSettingEngine {
public:
    explicit UserSettingEngine(engineabi::IPortIoEx* port) : m_channel(port), m_mode(m_channel) {}

    CallbackSlot callback;

    int modeIn()
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_mode.enter();
    }
    int modeOut()
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_mode.leave();
    }

protected:
    ~UserSettingEngine() = default;

    // Outside the setting mode the command is bracketed with "IN" and "OUT", so the printer
    // restarts with it.
    int sendInMode(const Bytes& cmd)
    {
        std::lock_guard<std::mutex> l(m_lock);
        const bool wrap = !m_mode.active();
        if (wrap) {
            int r = m_mode.enter();
            if (r != engineabi::kOk) return r;
        }
        int r = m_channel.write(cmd);
        if (wrap) {
            int out = m_mode.leave();
            if (r == engineabi::kOk) r = out;
        }
        return r;
    }

    int exchange(const Bytes& request, const Bytes& head, std::string& body)
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_channel.exchange(request, head, body);
    }

private:
    std::mutex m_lock;
    PortChannel m_channel;
    SettingMode m_mode;
};

}   // namespace enginekit
