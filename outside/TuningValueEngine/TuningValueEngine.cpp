// The customize-value engine: values of 16 bits by id, through the user-setting commands
// (GS ( E functions 1, 2, 5 and 6).
#include "outside/EngineKit/UserSettingEngine.h"

namespace {

using namespace engineabi;
using enginekit::Bytes;

class TuningValueEngine final : public enginekit::UserSettingEngine {
public:
    explicit TuningValueEngine(IPortIoEx* port) : UserSettingEngine(port) {}

    // Outside the setting mode the engine enters it for the values and leaves it after them, so
    // the printer restarts with them.
    int set(const BYTE* items, int count)
    {
        Bytes cmd = enginekit::customizeSetCommand(items, count);
        if (cmd.empty()) return kBadArgument;
        return sendInMode(cmd);
    }

    int get(int id, int* value)
    {
        if (!value || id < 0 || id > 255) return kBadArgument;
        std::string body;
        int r = exchange(enginekit::customizeGetCommand(static_cast<std::uint8_t>(id)),
                         enginekit::customizeReplyHead(), body);
        if (r != kOk) return r;
        auto v = enginekit::parseCustomizeReply(body);
        if (!v || v->first != id) return kTimedOut;
        *value = v->second;
        return kOk;
    }

    int isSupport(int id)
    {
        int v = 0;
        return get(id, &v) == kOk ? 1 : 0;
    }

    // Function fn of the family with (id, value): 1 "IN", 2 "OUT", 5 set, 6 transmit.
    int command(int fn, int id, int value, BYTE* out, DWORD* size)
    {
        Bytes cmd;
        BYTE item[4] = {static_cast<BYTE>(id), 0, static_cast<BYTE>(value & 0xFF),
                        static_cast<BYTE>((value >> 8) & 0xFF)};
        switch (fn) {
        case 1: cmd = enginekit::modeInCommand(); break;
        case 2: cmd = enginekit::modeOutCommand(); break;
        case 5:
            if (id < 0 || id > 255 || value < 0 || value > 0xFFFF) return kBadArgument;
            cmd = enginekit::customizeSetCommand(item, 1);
            break;
        case 6:
            if (id < 0 || id > 255) return kBadArgument;
            cmd = enginekit::customizeGetCommand(static_cast<std::uint8_t>(id));
            break;
        default: return kBadArgument;
        }
        return enginekit::copyWithSize(cmd, out, size);
    }
};

TuningValueEngine* self(void* e) { return static_cast<TuningValueEngine*>(e); }

}   // namespace

ENGINE_EXPORT void* Initialize(IPortIoEx* port) { return new TuningValueEngine(port); }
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
ENGINE_EXPORT int Set(void* e, const BYTE* items, int count)
{
    return e ? self(e)->set(items, count) : kNoEngine;
}
// The second id space is the same values on this family.
ENGINE_EXPORT int SetSP(void* e, const BYTE* items, int count)
{
    return e ? self(e)->set(items, count) : kNoEngine;
}
ENGINE_EXPORT int Get(void* e, int id, int* value) { return e ? self(e)->get(id, value) : kNoEngine; }
ENGINE_EXPORT int GetSP(void* e, int id, int* value) { return e ? self(e)->get(id, value) : kNoEngine; }
ENGINE_EXPORT int IsSupport(void* e, int id) { return e ? self(e)->isSupport(id) : kNoEngine; }
ENGINE_EXPORT int IsSupportSP(void* e, int id) { return e ? self(e)->isSupport(id) : kNoEngine; }
ENGINE_EXPORT int GetCommand(void* e, int fn, int id, int value, BYTE* out, DWORD* size)
{
    return e ? self(e)->command(fn, id, value, out, size) : kNoEngine;
}
