// Doubles of the two host managers the TSE client talks through: a real-time manager whose
// RequestAndWait answers a set value, and a peripheral manager whose device requests a test
// script answers. Both count what they were asked.
#pragma once

#include "utility/include/IEngineManagerFaces.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fiscaldepage::testing {

class ScriptedRealTime final : public IRealTimeCmdManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int SendRealTimeRequest(int) override { return 1; }
    int RequestStatus(DWORD) override { return 1; }
    int GetRealTimeStatus(int, DWORD*, DWORD) override { return 1; }
    int QueryByKind(int, char*, DWORD) override { return 1; }
    int RequestAndWait(int type, DWORD) override
    {
        kinds.push_back(type);
        return answer;
    }

    int answer = 1;
    std::vector<int> kinds;
};

// The script gets the request text and gives the engine's result and the reply bytes.
struct ScriptedReply {
    int result = 1;
    std::string reply;
};

class ScriptedPeripheral final : public IPeripheralEquipmentManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int CreateEquipment(int, void**) override { return -5002; }
    int DeleteEquipment(int) override { return -5002; }
    int SendControl(int) override { return 1; }
    int DeviceRequest(int index, int binary, const char* text, BYTE* output, DWORD size,
                      DWORD* received) override
    {
        ++count;
        lastIndex = index;
        lastMode = binary;
        if (keepRequests) requests.emplace_back(text);
        if (received) *received = 0;
        const ScriptedReply r = script ? script(text) : ScriptedReply{};
        if (r.result != 1) return r.result;
        if (received) *received = static_cast<DWORD>(r.reply.size());
        if (r.reply.size() > size) return -5001;
        std::memcpy(output, r.reply.data(), r.reply.size());
        return 1;
    }

    std::function<ScriptedReply(const std::string&)> script;
    bool keepRequests = true;
    std::vector<std::string> requests;
    int count = 0, lastIndex = -1, lastMode = -1;
};

}   // namespace fiscaldepage::testing
