// A scripted receipt renderer: it records what the viewer calls and accepts at most a set number
// of bytes per QVS_WriteCmd; the test fires the callbacks.
#include "journalviewer/RenderLibApi.h"

#include <string>
#include <vector>

// C linkage and default visibility keep these names unmangled and exported, so they can be found
// by name in the built library.
#define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace journalviewer;

namespace {
// One object shared by the exported calls. Nothing here resets it, so counts and writes add up for
// as long as the library stays loaded.
struct Script {
    QVS_Callback callbacks[kRenderCallbacks] = {};
    std::int32_t acceptAtMost = 1 << 30;
    int inits = 0, starts = 0, parameters = 0;
    std::int32_t lastParameter = 0;
    std::string initFolder, fontFile;
    std::vector<std::string> writes;
} g;
}   // namespace

DOUBLE_EXPORT void RenderDouble_AcceptAtMost(std::int32_t n) { g.acceptAtMost = n; }
DOUBLE_EXPORT void RenderDouble_Fire(std::int32_t index, const void* record)
{
    // An index out of range or a slot without a callback is ignored. The callback runs inside this
    // call, on the caller's thread.
    if (index >= 0 && index < kRenderCallbacks && g.callbacks[index]) g.callbacks[index](0, record);
}
DOUBLE_EXPORT int RenderDouble_Count(const char* what)
{
    std::string w = what;
    if (w == "init") return g.inits;
    if (w == "start") return g.starts;
    if (w == "parameter") return g.parameters;
    if (w == "lastParameter") return g.lastParameter;
    if (w == "writes") return static_cast<int>(g.writes.size());
    // An unknown word gives -1, so a misspelt name does not look like a count of 0.
    return -1;
}
// The text may hold NUL bytes, so its length has to come from RenderDouble_WriteSize. A later
// write may move the strings and leave this pointer dangling.
DOUBLE_EXPORT const char* RenderDouble_Write(int i) { return g.writes.at(static_cast<size_t>(i)).c_str(); }
DOUBLE_EXPORT int RenderDouble_WriteSize(int i)
{
    return static_cast<int>(g.writes.at(static_cast<size_t>(i)).size());
}
DOUBLE_EXPORT const char* RenderDouble_FontFile() { return g.fontFile.c_str(); }

DOUBLE_EXPORT std::int32_t QVS_Init(const char* folder) { return g.initFolder = folder, ++g.inits, 0; }
DOUBLE_EXPORT std::int32_t QVS_Start(const char* font, std::int32_t)
{
    return g.fontFile = font, ++g.starts, 0;
}
DOUBLE_EXPORT std::int32_t QVS_Exit() { return 0; }
DOUBLE_EXPORT std::int32_t QVS_SetCallbackFunc(std::int32_t i, QVS_Callback cb, std::int32_t)
{
    if (i < 0 || i >= kRenderCallbacks) return -1;
    g.callbacks[i] = cb;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVS_WriteCmd(const std::uint8_t* bytes, std::int32_t n, std::int32_t* accepted,
                                        std::int32_t)
{
    // With a limit of 4, a write of 10 bytes records 4, reports 4 accepted and still returns 0;
    // the other 6 are left to the caller.
    std::int32_t take = n < g.acceptAtMost ? n : g.acceptAtMost;
    g.writes.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(take));
    *accepted = take;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVS_SetExtFactor(std::int32_t) { return 0; }
DOUBLE_EXPORT std::int32_t QVS_SetParameter(std::int32_t w) { return g.lastParameter = w, ++g.parameters, 0; }
