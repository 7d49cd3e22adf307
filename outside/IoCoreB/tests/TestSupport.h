// Shared by core B's tests: a fresh machine root, logical device keys, a receiver that records the
// port's callbacks and feeds them to a state object, and a control object that records events.
#pragma once

#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/PtrInputData.h"
#include "outside/IoCoreB/include/SoPort.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/Automation.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace iobtest {

// Keeps a test's files and registry in a temporary directory of their own. The root is passed on
// through a process-wide environment variable, so two of these objects must not be in use at once.
class MachineRoot {
public:
    MachineRoot()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable array; the member
        // string then keeps a copy of the name.
        char tmpl[] = "/tmp/iocoreb-test-XXXXXX";
        m_path = ::mkdtemp(tmpl);
        ::setenv("POSSUITE_ROOT", m_path.c_str(), 1);
        // These resets must follow the change of the variable, or state tied to the previous root
        // could stay in use.
        plat::resetMachineRoot();
        plat::resetRegistry();
    }
    ~MachineRoot() { plat::removeTree(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<class>\<name> with "Port" and further numbers.
inline void writeDevice(const std::u16string& cls, const std::u16string& name, const std::u16string& port,
                        std::vector<std::pair<std::u16string, DWORD>> numbers = {})
{
    HKEY key = nullptr;
    std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + cls + u"\\" + name;
    // ASSERT_EQ returns only from this helper, so the calling test goes on after a failure here.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value is in bytes and includes the null: "COM1" takes (4 + 1) * 2 = 10.
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                   static_cast<DWORD>((port.size() + 1) * 2));
    for (auto& [n, v] : numbers)
        RegSetValueExW(key, n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    RegCloseKey(key);
}

// Polls (really) until pred holds or about 5 s passed.
template <typename P> bool eventually(P pred)
{
    // pred may run up to 501 times, so any side effect in it is repeated.
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check catches a condition that came true during the final sleep.
    return pred();
}

// Appending byte by byte keeps zeros inside the sequence, where building from a C string would
// stop at the first.
inline CoreBytes bytes(std::initializer_list<int> b)
{
    CoreBytes s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// Records the port's callbacks; classified data goes into the state as a service's port part
// hands it over (power events as SetState(5, n)).
class Receiver : public CPortEvents {
public:
    // The state is optional and not owned; it must outlive the receiver.
    explicit Receiver(CPtrCommonState* state = nullptr) : m_state(state) {}
    void DataEvent(const BYTE* data, LONG length) override
    {
        std::vector<CoreBytes> pieces;
        std::lock_guard<std::mutex> l(m_mutex);
        m_classifier.ClassifyData(data, length, pieces);
        for (auto& p : pieces) {
            m_pieces.push_back(p);
            // The first byte of a piece selects the kind of state, the rest is its content.
            if (m_state) m_state->SetState(static_cast<BYTE>(p[0]), p.substr(1));
        }
    }
    void PowerEvent(LONG state) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_power.push_back(state);
        // Indexed by the port's power value: 2 becomes PowerOff. Values outside 0 to 3 are
        // recorded but not passed to the state.
        static constexpr LONG kCondition[] = {CPtrCommonState::PowerOnline, CPtrCommonState::PowerOffline,
                                              CPtrCommonState::PowerOff, CPtrCommonState::PowerOffOffline};
        if (m_state && state >= 0 && state <= 3)
            m_state->SetState(CPtrCommonState::KindPower, kCondition[state]);
    }
    void SendEvent(LONG kind, LONG, LONG id, LONG) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_sends.emplace_back(kind, id);
    }
    // Returns a copy made under the lock, so a test can poll while callbacks still add entries.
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
    CPtrCommonState* m_state;
    CPtrInputData m_classifier;
    std::vector<CoreBytes> m_pieces;
    std::vector<std::pair<LONG, LONG>> m_sends;
    std::vector<LONG> m_power;
};

}   // namespace iobtest
