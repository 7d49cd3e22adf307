// What the device-preparation rows on the real device core share: the logical device of a printer
// served by devsim on loopback, and the port's receiver as the service's port part is (what the
// printer sends goes into the state, the connection's loss and return are its power).
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace posprinter::testing {

// POSPrinter\<name> on TCP:127.0.0.1:<port>, its "DeviceName" the model.
inline void WriteDevsimDevice(const std::u16string& name, int port, const std::u16string& model)
{
    HKEY key = nullptr;
    const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const auto set = [&](const char16_t* value, const std::u16string& text) {
        RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
    };
    set(u"Port", u"TCP:127.0.0.1:" + plat::toUtf16(std::to_string(port)));
    set(u"DeviceName", model);
    RegCloseKey(key);
}

// Block replies ('7', kind 6) reach the state too unless the row keeps them out (so that the
// state's battery replies are the preparation's alone).
enum class BlockReplies { ToState, KeptOut };

class StateFeed : public ::CPortEvents {
public:
    explicit StateFeed(::CPtrCommonState* state, BlockReplies blocks = BlockReplies::ToState)
        : m_state(state), m_blocks(blocks)
    {}
    void DataEvent(const BYTE* data, LONG length) override
    {
        std::vector<CoreBytes> pieces;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_classifier.ClassifyData(data, length, pieces);
        for (auto& p : pieces) {
            const BYTE kind = static_cast<BYTE>(p[0]);
            if (kind == kBlock && m_blocks == BlockReplies::KeptOut) continue;
            m_state->SetState(kind, p.substr(1));
        }
    }
    void PowerEvent(LONG power) override
    {
        static constexpr LONG kCondition[] = {1, 3, 2, 4};
        if (power >= 0 && power <= 3) m_state->SetState(5, kCondition[power]);
    }
    void SendEvent(LONG, LONG, LONG, LONG) override {}

private:
    static constexpr BYTE kBlock = 6;
    ::CPtrCommonState* m_state;
    BlockReplies m_blocks;
    std::mutex m_mutex;
    ::CPtrInputData m_classifier;
};

}   // namespace posprinter::testing
