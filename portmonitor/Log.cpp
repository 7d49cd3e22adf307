#include "portmonitor/Log.h"

#include "portmonitor/LogClient.h"
#include "portmonitor/TraceLog.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/registry/Registry.h"

#include <cstdarg>
#include <mutex>

namespace portmonitor {

namespace {

constexpr char16_t kSwitchKey[] = u"SOFTWARE\\TALVO\\TALVO Zone Raster Writer 6\\";

LONG volatile g_entryCount = 0;
std::mutex g_switchLock;
bool g_switchRead = false;
bool g_traceRoute = false;

void deliver(const std::u16string& line) { plat::traceW(line); }

// Made by the first line on the service route; its client is never stopped by the monitor.
CLogLib& serviceLog()
{
    static CLogLib log;
    return log;
}

// Made by the first line on the trace route, ended and destroyed when the module unloads.
CRVDLog& traceLog()
{
    static CRVDLog log;
    return log;
}

}   // namespace

bool UseTraceLibrary()
{
    std::lock_guard<std::mutex> guard(g_switchLock);
    if (g_switchRead) return g_traceRoute;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSwitchKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return g_traceRoute;
    DWORD value = 0, type = 0, size = sizeof(value);
    if (RegQueryValueExW(key, u"HLK", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
        ERROR_SUCCESS) {
        g_switchRead = true;
        g_traceRoute = value == 1;
    }
    RegCloseKey(key);
    return g_traceRoute;
}

void LogPrint(DWORD, const char16_t* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    if (UseTraceLibrary()) {
        CRVDLog& log = traceLog();
        if (!log.IsInitialized()) log.Initialize(u"SPL", 3, true);
        log.VPrint(format, args);
    } else {
        std::u16string line = plat::vformatW(format, args);
        if (line.size() > kMaxLogLine) line.resize(kMaxLogLine);
        deliver(line);
        CLogLib& log = serviceLog();
        log.Start();
        log.Log(5, u"%s", line.c_str());
    }
    va_end(args);
}

void LogFlush()
{
    if (UseTraceLibrary()) traceLog().Flush();
}

void LogEnd()
{
    if (UseTraceLibrary())
        traceLog().Terminate();
    else
        serviceLog().Stop();
}

CLogFlusher::CLogFlusher() { InterlockedIncrement(&g_entryCount); }

CLogFlusher::~CLogFlusher()
{
    if (InterlockedDecrement(&g_entryCount) == 0) LogFlush();
}

LONG entryCount() { return g_entryCount; }

}   // namespace portmonitor
