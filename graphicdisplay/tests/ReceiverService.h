// What the display core's tests share on either device core: the logical display's key, and a
// service base that feeds the output path's slots as the service object's receiver does.
#pragma once

#include "graphicdisplay/COutputDisp.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace disptest {

using namespace graphicdisplay;
using namespace plat::opos;

inline void writeDisplayKey(const std::u16string& name, const std::u16string& port)
{
    HKEY key = nullptr;
    const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                   static_cast<DWORD>((port.size() + 1) * 2));
    RegCloseKey(key);
}

// The service object's port-event receiver as far as the output path needs it: send reports go to
// UpdateSlot, a process-id answer (7 " K D h h NUL) to SignalSlot.
class ReceiverService : public CSoBase {
public:
    ReceiverService() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
    void PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_kinds.push_back({outputId, kind});
        }
        if (m_output) m_output->UpdateSlot(outputId, kind, value1);
    }
    void PMDataEvent(const BYTE* data, LONG length) override
    {
        std::lock_guard lock(m_mutex);
        m_input.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        for (size_t at; (at = m_input.find("\x37\x22KD")) != std::string::npos && m_input.size() >= at + 7;) {
            const LONG slot =
                COutputDisp::SlotOfProcessId(reinterpret_cast<const BYTE*>(m_input.data() + at + 2), 4);
            m_input.erase(0, at + 7);
            if (m_output) m_output->SignalSlot(slot);
        }
    }
    std::vector<std::pair<LONG, LONG>> reports()
    {
        std::lock_guard lock(m_mutex);
        return m_kinds;
    }
    COutputDisp* m_output = nullptr;

private:
    std::mutex m_mutex;
    std::string m_input;
    std::vector<std::pair<LONG, LONG>> m_kinds;   // (slot, kind)
};

inline std::string str(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

}   // namespace disptest
