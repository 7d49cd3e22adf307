// A memory-switch engine library for the binding tests: the four common exports and the required
// ones, but no GetCommand. The engine object is a table of switch values.
#include <cstring>

namespace {

struct Engine {
    void* context;
    int switches[16];
};

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void* Initialize(void* context)
{
    auto* e = new Engine{};
    e->context = context;
    return e;
}

EXPORT void Finalize(void** engine)
{
    if (engine && *engine) {
        delete static_cast<Engine*>(*engine);
        *engine = nullptr;
    }
}

EXPORT int RegisterCallback(void* engine, void*, void*) { return engine ? 1 : -9998; }
EXPORT int UnregisterCallback(void* engine) { return engine ? 1 : -9998; }
EXPORT int ModeIn(void* engine) { return engine ? 1 : -9998; }
EXPORT int ModeOut(void* engine) { return engine ? 1 : -9998; }

EXPORT int Set(void* engine, int number, int value)
{
    if (!engine || number < 0 || number >= 16)
        return -5000;
    static_cast<Engine*>(engine)->switches[number] = value;
    return 1;
}

EXPORT int Get(void* engine, int number, int* value)
{
    if (!engine || !value || number < 0 || number >= 16)
        return -5000;
    *value = static_cast<Engine*>(engine)->switches[number];
    return 1;
}
