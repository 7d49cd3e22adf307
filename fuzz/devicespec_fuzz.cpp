// The device-information engine's parsers of what a printer sends: exchange replies, apply and
// block replies, the settings tree and its paths, the user-setting replies; and the printer
// side's reading of a request tree.
#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/SettingsClient.h"
#include "outside/EngineKit/UserSetting.h"
#include "outside/devsim/SettingsExchange.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto r = enginekit::parseExchangeReply(text)) {
        enginekit::resultOf(r->status);
        enginekit::parseApplyReply(r->json);
        enginekit::parseBlockReply(r->json);
    }
    enginekit::parseCustomizeReply(text);
    enginekit::parseSwitchReply(text);

    enginekit::JsonTree tree;
    if (tree.LoadText(text.data(), static_cast<DWORD>(text.size())) == 1) {
        for (const auto& [path, value] : tree.leaves()) {
            char buf[16];
            DWORD needed = 0;
            tree.ReadKey(path.data(), static_cast<DWORD>(path.size()), buf, sizeof buf, &needed);
            tree.WriteKey(path.data(), static_cast<DWORD>(path.size()), value.data(),
                          static_cast<DWORD>(value.size()));
            DWORD count = 0;
            size_t slash = path.rfind('/');
            if (slash != std::string::npos) {
                tree.GetArrayCount(path.data(), static_cast<DWORD>(slash), &count);
                tree.GetArrayMember(path.data(), static_cast<DWORD>(slash), 0, "Name", 4, buf, sizeof buf,
                                    &needed);
            }
        }
        tree.text();
    }
    // The input as a path into a small tree.
    enginekit::JsonTree paths;
    paths.AddKey(text.data(), static_cast<DWORD>(text.size()), "v", 1);
    paths.DeleteKey(text.data(), static_cast<DWORD>(text.size()));

    std::map<std::string, std::string> flat;
    devsim::flattenJson(text, flat);
    return 0;
}
