// The debug-output trace sink. The system's trace lines ("T CQVUtilApp::InitInstance in") go to
// stderr when POSSUITE_TRACE is set (to anything but "0"); otherwise they cost one check.
#pragma once

#include "platform/base/Types.h"

#include <string_view>

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
#define OutputDebugString OutputDebugStringW

namespace plat {

bool traceEnabled();
// Tests switch tracing on and collect lines.
void setTraceEnabled(bool on);
using TraceSink = void (*)(std::string_view line, void* context);
void setTraceSink(TraceSink sink, void* context);   // nullptr: stderr

void trace(std::string_view line);
void traceW(std::u16string_view line);
// printf-style: plat::tracef("T %s in", "CQVUtilApp::InitInstance").
void tracef(const char* format, ...) __attribute__((format(printf, 1, 2)));

}   // namespace plat
