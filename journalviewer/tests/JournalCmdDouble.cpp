// A scripted journal command library: it answers from values the test sets, reports progress
// during the call the test names, and keeps a log of the calls and the bytes written.
#include "outside/JournalCmdLib/JournalCmdLib.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// C linkage keeps the names unmangled, so they can be looked up by name in the loaded library; the
// visibility keeps them exported even in a build that hides symbols by default.
#define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// All state sits in this one object, so a reset is a plain assignment of a fresh Script. That also
// drops the registered progress callback, and no progress is reported until it is registered
// again.
struct Script {
    QVCCC_ProgressCallback progress = nullptr;
    std::string model = "QV-C47";
    std::int32_t keyCodeCount = 0;
    std::map<int, std::int32_t> graphicResults;   // graphic number from 0 -> result
    std::string progressCall;                     // the call that reports progressValue
    std::int32_t progressValue = 0;
    std::int32_t openResult = QVCCC_OPENED;
    int graphics = 0;
    std::string log, written;
} g;

// Logs the call first and then reports progress on the caller's stack, before the library call
// returns. Only the call named by the test reports, and only if a callback is registered.
void during(const char* call)
{
    g.log += call;
    g.log += ';';
    if (g.progress && g.progressCall == call) g.progress(g.progressValue);
}
}   // namespace

DOUBLE_EXPORT void JournalCmdDouble_Reset() { g = Script{}; }
DOUBLE_EXPORT void JournalCmdDouble_Model(const char* model) { g.model = model; }
DOUBLE_EXPORT void JournalCmdDouble_KeyCodeCount(std::int32_t n) { g.keyCodeCount = n; }
DOUBLE_EXPORT void JournalCmdDouble_GraphicResult(int i, std::int32_t r) { g.graphicResults[i] = r; }
DOUBLE_EXPORT void JournalCmdDouble_OpenResult(std::int32_t r) { g.openResult = r; }
DOUBLE_EXPORT void JournalCmdDouble_ProgressDuring(const char* call, std::int32_t value)
{
    g.progressCall = call;
    g.progressValue = value;
}
// The pointers are valid only until the log or the written bytes change, so callers copy them at
// once. The size has its own function because the written bytes may contain zeros.
DOUBLE_EXPORT const char* JournalCmdDouble_Log() { return g.log.c_str(); }
DOUBLE_EXPORT const char* JournalCmdDouble_Written() { return g.written.c_str(); }
DOUBLE_EXPORT int JournalCmdDouble_WrittenSize() { return static_cast<int>(g.written.size()); }

DOUBLE_EXPORT std::int32_t RegisteredCallbackProgress(QVCCC_ProgressCallback cb)
{
    g.progress = cb;
    return 0;
}
DOUBLE_EXPORT std::int32_t GetPrinterInfo(const QVCCC_PortRecord*, char (*info)[QVCCC_INFO_TEXT])
{
    during("info");
    std::snprintf(info[0], QVCCC_INFO_TEXT, "%s", g.model.c_str());
    std::snprintf(info[1], QVCCC_INFO_TEXT, "1.00");
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCCC_GetCustomizeValue(const QVCCC_PortRecord*, std::int32_t* values,
                                                   const char* file)
{
    during("customize");
    for (int i = 0; i < QVCCC_CUSTOMIZE_VALUES; ++i) values[i] = i;
    g.log += file;
    g.log += ';';
    return 0;
}
// Key codes come in pairs with a fixed first byte: 6 bytes are F0 20, F0 21, F0 22. The count is
// handed back uncut, so 250 is reported although only 200 bytes are filled in.
DOUBLE_EXPORT std::int32_t QVCCC_GetKeycode(const QVCCC_PortRecord*, std::uint8_t* keyCodes,
                                            std::int32_t* count)
{
    during("keycode");
    // Never beyond the 200 bytes the caller holds, whatever the count says.
    for (int i = 0; i < g.keyCodeCount && i < QVCCC_MAX_KEYCODE_BYTES; ++i)
        keyCodes[i] = static_cast<std::uint8_t>(i % 2 ? 0x20 + i / 2 : 0xF0);
    *count = g.keyCodeCount;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCCC_NVGraphicsToBMP(const QVCCC_PortRecord*, std::uint8_t, std::uint8_t,
                                                 const char* path, std::uint8_t mode)
{
    // Graphics are numbered from 0 in call order since the last reset, and that number picks the
    // scripted result; a number without an entry gives 0.
    int i = g.graphics++;
    during(("graphic" + std::to_string(i)).c_str());
    // Only the file name is logged, since the folder changes with the installation. A path without
    // a slash is logged whole, as npos + 1 wraps to 0.
    g.log += std::string(path).substr(std::string(path).rfind('/') + 1) + " " + std::to_string(mode) + ";";
    auto it = g.graphicResults.find(i);
    return it == g.graphicResults.end() ? 0 : it->second;
}
DOUBLE_EXPORT std::int32_t QVCCC_Open(const QVCCC_OpenBlock* open)
{
    // The open is logged even when the scripted result is a failure, so a test can see that it was
    // tried.
    during("open");
    g.log += std::to_string(open->interfaceType) + "/" + std::to_string(open->portNumber) + ";";
    return g.openResult;
}
DOUBLE_EXPORT std::int32_t QVCCC_Write(const std::uint8_t* bytes, std::int32_t n, std::int32_t* written)
{
    // Each call adds its own "write;" while the bytes run together, so the log shows how many
    // pieces were sent.
    during("write");
    g.written.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    *written = n;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCCC_Read(std::uint8_t*, std::int32_t, std::int32_t* received)
{
    *received = 0;
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCCC_Close()
{
    during("close");
    return 0;
}
DOUBLE_EXPORT std::int32_t QVCCC_Terminate() { return 0; }
