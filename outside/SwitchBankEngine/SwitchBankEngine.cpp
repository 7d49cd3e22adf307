// The memory-switch engine: records of 9 bytes {switch number, bits 1 to 8 each 0, 1 or 2 keep}
// through the user-setting commands (GS ( E functions 1 to 4).
#include "outside/EngineKit/UserSettingEngine.h"

#include <cstring>

namespace {

using namespace engineabi;
using enginekit::Bytes;

class SwitchBankEngine final : public enginekit::UserSettingEngine {
public:
    explicit SwitchBankEngine(IPortIoEx* port) : UserSettingEngine(port) {}

    // Outside the setting mode the engine brackets the records with it; the printer restarts.
    int set(const BYTE* records, int count)
    {
        Bytes cmd = enginekit::switchSetCommand(records, count);
        if (cmd.empty()) return kBadArgument;
        return sendInMode(cmd);
    }

    int get(int number, BYTE* bits)
    {
        if (!bits || number < 0 || number > 255) return kBadArgument;
        std::string body;
        int r = exchange(enginekit::switchGetCommand(static_cast<std::uint8_t>(number)),
                         enginekit::switchReplyHead(), body);
        if (r != kOk) return r;
        auto v = enginekit::parseSwitchReply(body);
        if (!v) return kTimedOut;
        std::memcpy(bits, v->data(), 8);
        return kOk;
    }

    // Function 3 builds the records' command, 4 the transmit command of switch `count`.
    int command(int fn, const BYTE* records, int count, BYTE* out, DWORD* size)
    {
        Bytes cmd;
        if (fn == 3)
            cmd = enginekit::switchSetCommand(records, count);
        else if (fn == 4 && count >= 0 && count <= 255)
            cmd = enginekit::switchGetCommand(static_cast<std::uint8_t>(count));
        else if (fn == 1)
            cmd = enginekit::modeInCommand();
        else if (fn == 2)
            cmd = enginekit::modeOutCommand();
        if (cmd.empty()) return kBadArgument;
        return enginekit::copyWithSize(cmd, out, size);
    }
};

SwitchBankEngine* self(void* e) { return static_cast<SwitchBankEngine*>(e); }

}   // namespace

ENGINE_EXPORT void* Initialize(IPortIoEx* port) { return new SwitchBankEngine(port); }
ENGINE_EXPORT void Finalize(void** engine)
{
    if (!engine || !*engine) return;
    delete self(*engine);
    *engine = nullptr;
}
ENGINE_EXPORT int RegisterCallback(void* e, EngineCallback cb, void* context)
{
    return e ? self(e)->callback.set(cb, context) : kNoEngine;
}
ENGINE_EXPORT int UnregisterCallback(void* e) { return e ? self(e)->callback.clear() : kNoEngine; }
ENGINE_EXPORT int ModeIn(void* e) { return e ? self(e)->modeIn() : kNoEngine; }
ENGINE_EXPORT int ModeOut(void* e) { return e ? self(e)->modeOut() : kNoEngine; }
ENGINE_EXPORT int Set(void* e, const BYTE* records, int count)
{
    return e ? self(e)->set(records, count) : kNoEngine;
}
ENGINE_EXPORT int Get(void* e, int number, BYTE* bits) { return e ? self(e)->get(number, bits) : kNoEngine; }
ENGINE_EXPORT int GetCommand(void* e, int fn, const BYTE* records, int count, BYTE* out, DWORD* size)
{
    return e ? self(e)->command(fn, records, count, out, size) : kNoEngine;
}
