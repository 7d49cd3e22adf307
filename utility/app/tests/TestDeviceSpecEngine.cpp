// A device-information engine double: the exports the typed manager binds, over a table of values
// the test sets through TestDeviceSpec_Set.
#include <cstring>
#include <map>
#include <string>

// C linkage keeps the names unmangled and default visibility keeps them exported, so they can be
// looked up by name in the loaded library.
#define EXPORT extern "C" __attribute__((visibility("default")))

using BYTE = unsigned char;
using DWORD = unsigned int;

namespace {

// One table serves every engine handle, built on first use. The lookups ignore their handle, so a
// value set once is seen through all of them.
std::map<std::string, std::string>& values()
{
    static std::map<std::string, std::string> v;
    return v;
}

struct Engine {
    void* context;
};

// The key is taken by its length and needs no terminator; null gives the empty key.
std::string keyOf(const char* key, DWORD length) { return key ? std::string(key, length) : std::string(); }

}   // namespace

// A null value removes the key, after which lookups answer -5003.
EXPORT void TestDeviceSpec_Set(const char* key, const char* value)
{
    if (value)
        values()[key] = value;
    else
        values().erase(key);
}

EXPORT void* Initialize(void* context) { return new Engine{context}; }
// Takes the address of the handle and clears it, so a second call with the same variable does
// nothing.
EXPORT void Finalize(void** engine)
{
    if (engine && *engine) {
        delete static_cast<Engine*>(*engine);
        *engine = nullptr;
    }
}
EXPORT int RegisterCallback(void* engine, void*, void*) { return engine ? 1 : -9998; }
EXPORT int UnregisterCallback(void* engine) { return engine ? 1 : -9998; }
EXPORT int GetJOSNParser(void*, int, void** parser)
{
    if (parser) *parser = nullptr;
    return -5002;
}
EXPORT int Load(void*, BYTE) { return 1; }
EXPORT void Unload(void*) {}
EXPORT bool IsLoad(void*) { return true; }
EXPORT int GetValueLength(void*, const char* key, DWORD keyLength, DWORD* length)
{
    auto it = values().find(keyOf(key, keyLength));
    if (it == values().end()) return -5003;
    // The length includes the terminator: "RC-80" gives 6.
    if (length) *length = static_cast<DWORD>(it->second.size() + 1);
    return 1;
}
EXPORT int GetValue(void*, const char* key, DWORD keyLength, char* buffer, DWORD size)
{
    auto it = values().find(keyOf(key, keyLength));
    if (it == values().end()) return -5003;
    // The text and its terminator must both fit: "RC-80" is refused with size 5 and copied with
    // size 6. Nothing is written on refusal.
    if (!buffer || it->second.size() >= size) return -5001;
    std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
    return 1;
}
EXPORT int SetValue(void*, const char*, DWORD, const char*, DWORD, int) { return 1; }
EXPORT int SetDeviceInfo(void*, int) { return 1; }
EXPORT int ModeIn(void*) { return 1; }
EXPORT int ModeOut(void*) { return 1; }
EXPORT int GetCommand(void*, int, int, const void*, DWORD, BYTE*, DWORD*) { return 0; }
EXPORT int SetBlockData(void*, const char*, DWORD, const char*, DWORD, const BYTE*, DWORD, int) { return 1; }
EXPORT int GetBlockData(void*, const char*, DWORD, const char*, DWORD, BYTE*, DWORD, DWORD*, BYTE)
{
    return 1;
}
EXPORT int DeleteBlockData(void*, const char*, DWORD, const char*, DWORD) { return 1; }
EXPORT int GetBlockDataInfo(void*, void** parser)
{
    if (parser) *parser = nullptr;
    return 1;
}
