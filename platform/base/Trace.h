// The debug-output trace sink. The system's trace lines ("T CQVUtilApp::InitInstance in") go to
// stderr when POSSUITE_TRACE is set (to anything but "0"); otherwise they cost one check.
// A failure's reason is a trace line that is also kept for the thread, so that whoever made the
// failed call can show it without tracing (oposctl prints it beside the result codes).
#pragma once

#include "platform/base/Types.h"

#include <string>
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

// Why the call being made on this thread fails: traced as tracef does, and kept as the thread's
// failure reason, with tracing on or off.
void traceFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Kept as the thread's failure reason without a trace line, for a reason the trace already shows
// in other words (a call's result codes).
void setFailureReason(std::string_view reason);
// The reason last given on this thread since clearFailureReason; empty when none.
const std::string& failureReason();
void clearFailureReason();

}   // namespace plat
