// A customize-value engine that never enters the setting mode: every ModeIn fails as a printer
// that does not answer would, and is counted.
#include <atomic>
#include <cstdint>

// C linkage keeps the plain function names in the symbol table, so a host can look them up by
// name.
#define ENGINE_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr int kNoAnswer = -64;
constexpr int kBadArgument = -5000;
// Only its address is used, as a non-null engine handle.
int g_engine = 0;
// Nothing resets the two counters, so they add up for as long as the library stays loaded; compare
// differences between steps.
std::atomic<int> g_modeIns{0};
std::atomic<int> g_modeOuts{0};
}   // namespace

ENGINE_API int FailingTuning_ModeIns() { return g_modeIns.load(); }
ENGINE_API int FailingTuning_ModeOuts() { return g_modeOuts.load(); }

ENGINE_API void* Initialize(void*) { return &g_engine; }
ENGINE_API void Finalize(void** engine)
{
    // The handle points at a static, so there is nothing to free.
    if (engine) *engine = nullptr;
}
ENGINE_API int RegisterCallback(void*, void*, void*) { return 1; }
ENGINE_API int UnregisterCallback(void*) { return 1; }
ENGINE_API int ModeIn(void*)
{
    ++g_modeIns;
    return kNoAnswer;
}
// Leaving succeeds and is counted, which lets a caller see whether ModeOut follows a failed
// ModeIn.
ENGINE_API int ModeOut(void*)
{
    ++g_modeOuts;
    return 1;
}
ENGINE_API int Set(void*, const std::uint8_t*, int) { return kNoAnswer; }
ENGINE_API int SetSP(void*, const std::uint8_t*, int) { return kNoAnswer; }
ENGINE_API int Get(void*, int, int*) { return kNoAnswer; }
ENGINE_API int GetSP(void*, int, int*) { return kNoAnswer; }
ENGINE_API int IsSupport(void*, int) { return 0; }
ENGINE_API int IsSupportSP(void*, int) { return 0; }
ENGINE_API int GetCommand(void*, int, int, int, std::uint8_t*, unsigned*) { return kBadArgument; }
