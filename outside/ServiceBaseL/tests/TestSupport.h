// Shared by the legacy base's and the device-sharing library's tests: a fresh machine root, logical
// device keys, and a receiver that records the port's callbacks.
#pragma once

#include "outside/ServiceBaseL/include/SoPort.h"

#include "platform/base/Path.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sobltest {

class MachineRoot {
public:
    MachineRoot()
    {
        char tmpl[] = "/tmp/servicebasel-test-XXXXXX";
        m_path = ::mkdtemp(tmpl);
        ::setenv("POSSUITE_ROOT", m_path.c_str(), 1);
        plat::resetMachineRoot();
        plat::resetRegistry();
    }
    ~MachineRoot() { plat::removeTree(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<class>\<name> with "Port".
inline void writeDevice(const std::u16string& cls, const std::u16string& name, const std::u16string& port)
{
    HKEY key = nullptr;
    std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + cls + u"\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                   static_cast<DWORD>((port.size() + 1) * 2));
    RegCloseKey(key);
}

// Polls (really) until pred holds or about 5 s passed.
template <typename P> bool eventually(P pred)
{
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

class Receiver : public CPortEvents {
public:
    void DataEvent(const BYTE* data, LONG length) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_data.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        changed();
    }
    void PowerEvent(LONG state) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_power.push_back(state);
        changed();
    }
    void SendEvent(LONG kind, LONG, LONG id, LONG) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_sends.emplace_back(kind, id);
        changed();
    }
    // A port condition, with how many data bytes had come before it.
    void PortEvent(LONG bits) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_portEvents.emplace_back(bits, static_cast<LONG>(m_data.size()));
        changed();
    }
    std::vector<std::pair<LONG, LONG>> portEvents()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_portEvents;
    }
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_notices.emplace_back(code,
                               std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
        changed();
    }
    // Waits for the callbacks until pred holds (pred reads this receiver); false when none made it
    // hold within realMs.
    template <typename P> bool until(P pred, int realMs = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        for (;;) {
            unsigned seen;
            {
                std::lock_guard<std::mutex> l(m_mutex);
                seen = m_version;
            }
            if (pred()) return true;
            std::unique_lock<std::mutex> l(m_mutex);
            if (!m_changed.wait_until(l, deadline, [&] { return m_version != seen; })) return pred();
        }
    }
    std::vector<std::pair<LONG, LONG>> sends()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_sends;
    }
    std::vector<std::pair<LONG, std::string>> notices()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_notices;
    }
    std::vector<LONG> power()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_power;
    }
    std::string data()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_data;
    }
    void clearData()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_data.clear();
    }

    // Wakes until() for what a subclass records beside the callbacks.
    void touch()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        changed();
    }

private:
    void changed()
    {
        ++m_version;
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_version = 0;
    std::string m_data;
    std::vector<std::pair<LONG, LONG>> m_sends;
    std::vector<LONG> m_power;
    std::vector<std::pair<LONG, std::string>> m_notices;
    std::vector<std::pair<LONG, LONG>> m_portEvents;
};

}   // namespace sobltest
