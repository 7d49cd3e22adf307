// The link hub service's trace library, as the suite's stand-in: its log is open between
// TrLog_Initialize and TrLog_Terminate, and every call is recorded as one line of
// <CommonAppData>/TALVO/LinkHubService/DeviceTraceLib.log:
//   Initialize 0 | Terminate 0 | Log TAG TEXT | LogData TAG LENGTH TEXT
// (TEXT in UTF-8; line breaks in it become spaces). The build without TrLog_LogData
// (DeviceTraceLibNoData) lets the binding be tested when an export is missing.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace {

std::mutex g_lock;
bool g_open = false;

void record(const std::string& line)
{
    const std::string folder =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/LinkHubService");
    plat::createDirectories(folder);
    const std::string path = plat::joinPath(folder, "DeviceTraceLib.log");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string out = line;
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    out += '\n';
    (void)!::write(fd, out.data(), out.size());
    ::close(fd);
}

std::string text(const char16_t* s) { return s ? plat::toUtf8(s) : std::string("(null)"); }

}   // namespace

extern "C" __attribute__((visibility("default"))) int TrLog_Initialize()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_open = true;
    record("Initialize 0");
    return 0;
}

extern "C" __attribute__((visibility("default"))) int TrLog_Terminate()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_open = false;
    record("Terminate 0");
    return 0;
}

extern "C" __attribute__((visibility("default"))) void TrLog_Log(const char16_t* tag, const char16_t* line)
{
    std::lock_guard<std::mutex> guard(g_lock);
    record((g_open ? "Log " : "Log(closed) ") + text(tag) + " " + text(line));
}

#ifndef DEVICETRACELIB_WITHOUT_LOGDATA
extern "C" __attribute__((visibility("default"))) void TrLog_LogData(const char16_t* tag, unsigned length,
                                                                     const void*, const char16_t* line)
{
    std::lock_guard<std::mutex> guard(g_lock);
    record("LogData " + text(tag) + " " + std::to_string(length) + " " + text(line));
}
#endif
