// Shared by the core's tests: a fresh machine root with its registry read afresh, a logical device key, and a port receiver that
// records callbacks and feeds them to a state object as the service object does.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace iotest {

class MachineRoot : public outtest::MachineRoot {
public:
    MachineRoot() : outtest::MachineRoot("iocore-test") { plat::resetRegistry(); }
};

inline void writeDevice(const std::u16string& name, const std::u16string& port)
{
    HKEY key = nullptr;
    std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                   static_cast<DWORD>((port.size() + 1) * 2));
    RegCloseKey(key);
}

// Records the port's callbacks; classified data goes into the state as the service object's port
// part hands it over.
class Receiver : public CPortEvents {
public:
    explicit Receiver(CPtrCommonState* state = nullptr) : m_state(state) {}
    void DataEvent(const BYTE* data, LONG length) override
    {
        std::vector<CoreBytes> pieces;
        std::lock_guard<std::mutex> l(m_mutex);
        m_classifier.ClassifyData(data, length, pieces);
        for (auto& p : pieces) {
            m_pieces.push_back(p);
            if (m_state) m_state->SetState(static_cast<BYTE>(p[0]), p.substr(1));
        }
    }
    void PowerEvent(LONG state) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_power.push_back(state);
        static constexpr LONG kCondition[] = {1, 3, 2, 4};
        if (m_state && state >= 0 && state <= 3) m_state->SetState(5, kCondition[state]);
    }
    void SendEvent(LONG kind, LONG, LONG id, LONG) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_sends.emplace_back(kind, id);
        m_sent.notify_all();
    }
    // The send reports once there are n of them (at most realMs of real time).
    std::vector<std::pair<LONG, LONG>> waitSends(size_t n, int realMs = 20000)
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_sent.wait_for(l, std::chrono::milliseconds(realMs), [&] { return m_sends.size() >= n; });
        return m_sends;
    }
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_notices.emplace_back(code, CoreBytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
    }
    std::vector<std::pair<LONG, CoreBytes>> notices()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_notices;
    }
    std::vector<std::pair<LONG, LONG>> sends()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_sends;
    }
    std::vector<LONG> power()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_power;
    }
    std::vector<CoreBytes> pieces()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_pieces;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_sent;
    CPtrCommonState* m_state;
    CPtrInputData m_classifier;
    std::vector<CoreBytes> m_pieces;
    std::vector<std::pair<LONG, LONG>> m_sends;
    std::vector<std::pair<LONG, CoreBytes>> m_notices;
    std::vector<LONG> m_power;
};

}   // namespace iotest
