#include "platform/base/Trace.h"

#include "platform/base/Strings.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::atomic<int> g_enabled{-1};   // -1: the environment was not read yet

// Held while a line is written, so lines of several threads never interleave and a sink is not
// replaced while it runs. Recursive: a sink may trace.
std::recursive_mutex g_sinkMutex;
plat::TraceSink g_sink = nullptr;
void* g_sinkContext = nullptr;

thread_local std::string t_failureReason;

__attribute__((format(printf, 1, 0))) std::string formatted(const char* fmt, va_list args)
{
    char small[512];
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    std::string text;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        text.assign(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

bool enabledByEnvironment()
{
    const char* v = std::getenv("POSSUITE_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
}

void writeToStderr(std::string_view line)
{
    std::string buf(line);
    buf.push_back('\n');
    const char* p = buf.data();
    size_t left = buf.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}   // namespace

void OutputDebugStringW(LPCWSTR text)
{
    if (text && plat::traceEnabled()) plat::traceW(text);
}

void OutputDebugStringA(LPCSTR text)
{
    if (text && plat::traceEnabled()) plat::trace(text);
}

namespace plat {

bool traceEnabled()
{
    int v = g_enabled.load(std::memory_order_relaxed);
    if (v < 0) {
        v = enabledByEnvironment() ? 1 : 0;
        g_enabled.store(v, std::memory_order_relaxed);
    }
    return v != 0;
}

void setTraceEnabled(bool on) { g_enabled.store(on ? 1 : 0, std::memory_order_relaxed); }

void setTraceSink(TraceSink sink, void* context)
{
    std::lock_guard<std::recursive_mutex> lock(g_sinkMutex);
    g_sink = sink;
    g_sinkContext = context;
}

void trace(std::string_view line)
{
    if (!traceEnabled()) return;
    // The system's lines may or may not end in a line break; each call is one line.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::lock_guard<std::recursive_mutex> lock(g_sinkMutex);
    if (g_sink)
        g_sink(line, g_sinkContext);
    else
        writeToStderr(line);
}

void traceW(std::u16string_view line)
{
    if (!traceEnabled()) return;
    trace(toUtf8(line));
}

void tracef(const char* fmt, ...)
{
    if (!traceEnabled()) return;
    va_list args;
    va_start(args, fmt);
    const std::string line = formatted(fmt, args);
    va_end(args);
    trace(line);
}

void traceFailure(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    t_failureReason = formatted(fmt, args);
    va_end(args);
    trace(t_failureReason);
}

void setFailureReason(std::string_view reason) { t_failureReason = reason; }

const std::string& failureReason() { return t_failureReason; }

void clearFailureReason() { t_failureReason.clear(); }

}   // namespace plat
