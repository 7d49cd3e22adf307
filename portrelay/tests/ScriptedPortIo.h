// The scripted port library of the relay's tests (ScriptedPortIo.so): a port control that answers
// as the script says and records what it was given. The test reaches the script through the
// module's export "portIoScript".
#pragma once

#include "outside/PortIo/PortIoLib.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace portrelay::testing {

struct PortIoScript {
    std::mutex lock;
    IPortEvent* events = nullptr;
    std::vector<std::string> calls;
    std::int32_t openResult = 0;
    std::uint32_t connectResult = 0;
    std::int32_t status = 0;              // item 4, word 0
    std::int32_t statusAfterWrite = -1;   // when not -1: item 4 after the first write
    std::int32_t setItemResult = 0;
    std::uint32_t writeChunk = 0xFFFFFFFFu;   // bytes taken per Write; 0 takes none
    std::string written;
    std::uint32_t blockKind = 0, blockDevice = 0;
    std::u16string blockName;
    std::vector<std::uint32_t> blockWords;
};

using PortIoScriptAccess = PortIoScript* (*)();

}   // namespace portrelay::testing
