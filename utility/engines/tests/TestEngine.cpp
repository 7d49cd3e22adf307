// A memory-switch engine library for the binding tests: the four common exports and the required
// ones, but no GetCommand. The engine object is a table of switch positions.
#include <cstring>

namespace {

struct Engine {
    void* context;
    unsigned char switches[16][8];
};

}   // namespace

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

// Records of nine bytes: the switch number, then eight positions (0 off, 1 on, 2 keep).
EXPORT int Set(void* engine, const void* records, int count)
{
    if (!engine || !records || count < 0) return -5000;
    const auto* r = static_cast<const unsigned char*>(records);
    for (int i = 0; i < count; ++i, r += 9) {
        if (r[0] >= 16) return -5000;
        for (int b = 0; b < 8; ++b)
            if (r[1 + b] != 2) static_cast<Engine*>(engine)->switches[r[0]][b] = r[1 + b];
    }
    return 1;
}

EXPORT int Get(void* engine, int number, unsigned char* bits)
{
    if (!engine || !bits || number < 0 || number >= 16) return -5000;
    std::memcpy(bits, static_cast<Engine*>(engine)->switches[number], 8);
    return 1;
}
