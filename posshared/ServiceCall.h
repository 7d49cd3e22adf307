// The call wrapper of the OPOS service objects: a call holds the object's lock, is traced with its
// arguments under its dispatch row's name and argument codes, passes the object's state check,
// runs its body, and leaves the result in ResultCode and ResultCodeExtended and in the trace; a
// failure leaves the thread's failure reason (FailureReason.h) too.
//
// What a service object S offers the wrapper (befriend ServiceCall to keep it private):
//   callLock()                        the lock every call holds
//   callTracer(row)                   the tracer for the call's line, null when it is not traced
//   resultTracer()                    the tracer for result lines, null when tracing is off
//   CheckCall(flags)                  0, or the code the state check refuses the call with
//   StoreResult(code, extended)       ResultCode and ResultCodeExtended
//   S::kRefusal                       whether a refused call traces its result
// The tracers are the device core's: TraceMethod(name, 1, codes, ...) and TraceResult(code, ext).
#pragma once

#include "posshared/FailureReason.h"

#include "platform/base/Types.h"
#include "platform/com/Automation.h"

#include <mutex>
#include <string>

namespace posshared {

enum class Refusal { Untraced, Traced };

struct ServiceCall {
    // body(LONG& extended) answers the result code; the extended code starts at 0.
    template <typename S, typename Body, typename... A>
    static LONG run(S& so, const plat::com::DispatchEntry& row, LONG flags, Body&& body, const A&... args)
    {
        std::lock_guard guard(so.callLock());
        traceCall(so, row, args...);
        if (LONG code = so.CheckCall(flags)) return refuse(so, code);
        LONG extended = 0;
        const LONG code = body(extended);
        return finish(so, code, extended);
    }

    // The call's line: its name, then each argument as the row's type code shows it.
    template <typename S, typename... A>
    static void traceCall(S& so, const plat::com::DispatchEntry& row, const A&... args)
    {
        beginCallReason();
        if (auto* tracer = so.callTracer(row))
            tracer->TraceMethod(row.name, 1,
                                row.argCount ? reinterpret_cast<const BYTE*>(row.argTypes) : nullptr,
                                traceValue(args)...);
    }

    // A call its state check refused: ResultCode code, ResultCodeExtended 0.
    template <typename S> static LONG refuse(S& so, LONG code)
    {
        so.StoreResult(code, 0);
        if constexpr (S::kRefusal == Refusal::Traced) {
            if (auto* tracer = so.resultTracer()) tracer->TraceResult(code, 0);
        }
        return code;
    }

    template <typename S> static LONG finish(S& so, LONG code, LONG extended)
    {
        if (auto* tracer = so.resultTracer()) tracer->TraceResult(code, extended);
        so.StoreResult(code, extended);
        explainFailure(code, extended);
        return code;
    }

private:
    // Values as the tracer's variable arguments take them.
    static LONG traceValue(LONG v) { return v; }
    static const char* traceValue(const char* s) { return s; }
    static const char* traceValue(const std::string& s) { return s.c_str(); }
    static IDispatch* traceValue(IDispatch* p) { return p; }
    static LONG* traceValue(LONG* p) { return p; }
    static BSTR* traceValue(BSTR* p) { return p; }
};

}   // namespace posshared
