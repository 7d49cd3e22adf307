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
// UpdateSlot, a process-id answer (7 " and four id bytes, NUL) to SignalSlot. With the device's
// process-id manager the answer's bytes are looked up there as text and every display id it
// completes is signalled (the printer service's own ids it completes are noted, not released);
// without one the bytes name the slot themselves.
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
        for (size_t at; (at = m_input.find("\x37\x22")) != std::string::npos && m_input.size() >= at + 7;) {
            const auto* id = reinterpret_cast<const BYTE*>(m_input.data() + at + 2);
            std::vector<LONG> slots;
            if (m_processIds) {
                std::vector<std::u16string> ids;
                m_processIds->GetCompletedIDs(id, 4, ids);
                for (const std::u16string& text : ids) {
                    m_completed.push_back(text);
                    BYTE bytes[4];
                    for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(text[i]);
                    slots.push_back(COutputDisp::SlotOfProcessId(bytes, 4));
                }
            } else {
                slots.push_back(COutputDisp::SlotOfProcessId(id, 4));
            }
            m_input.erase(0, at + 7);
            for (LONG slot : slots)
                if (m_output && slot >= 0) m_output->SignalSlot(slot);
        }
    }
    std::vector<std::u16string> completed()
    {
        std::lock_guard lock(m_mutex);
        return m_completed;
    }
    std::vector<std::pair<LONG, LONG>> reports()
    {
        std::lock_guard lock(m_mutex);
        return m_kinds;
    }
    COutputDisp* m_output = nullptr;
    CDeviceProcessIDManager* m_processIds = nullptr;

private:
    std::vector<std::u16string> m_completed;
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
