// The monitor's log facade. Lines are formatted once from the caller's format and arguments
// (at most 2047 characters) and travel on as finished text.
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <string>

namespace portmonitor {

inline constexpr size_t kMaxLogLine = 2047;

void LogPrint(DWORD category, const char16_t* format, ...);
void LogFlush();
void LogEnd();
bool UseTraceLibrary();

// Counts running entry points; the last one to end flushes the log.
class CLogFlusher {
public:
    CLogFlusher();
    virtual ~CLogFlusher();
    CLogFlusher(const CLogFlusher&) = delete;
    CLogFlusher& operator=(const CLogFlusher&) = delete;
};

LONG entryCount();

}   // namespace portmonitor
