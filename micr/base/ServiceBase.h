// What the MICR service object and its core use of a service base: the indexed property store, the
// open flag and OpenResult, the device key, the convertible mode, the result traces, the event
// queue and firing, the message-pumping waits and the module's folder. Each base binds it once (the
// legacy base in micr/legacy/); the method traces are the binding's own.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/Unknown.h"

#include <string>
#include <vector>

namespace micr::base {

// The base's three convertible-mode values, in their order.
struct ConvertibleMode {
    DWORD first = 0, second = 0, third = 0;
};

class IServiceBase {
public:
    virtual ~IServiceBase() = default;

    // The property store (numbers 1..14 and 501..505, texts from 1000001).
    virtual LONG GetNumber(LONG index) = 0;
    virtual void SetNumber(LONG index, LONG value) = 0;
    virtual std::u16string GetText(LONG index) = 0;
    virtual void SetText(LONG index, const std::u16string& text) = 0;

    virtual LONG IsOpened() = 0;
    virtual LONG IsDeferredAutoDisable() = 0;
    virtual LONG OpenResult() = 0;
    virtual void SetOpenResult(LONG value) = 0;
    // "class\name".
    virtual void SetDeviceKeyPath(const std::string& path) = 0;
    virtual ConvertibleMode GetConvertibleMode() = 0;
    // The base's USB-serial compatible setting (1 on), 0 for a base without one.
    virtual LONG UsbSerialCompatible() = 0;

    virtual LONG OpenInit(const char* deviceClass, const char* deviceName, IDispatch* control, LONG kind,
                          LONG option) = 0;
    virtual void OpenExit() = 0;

    virtual LONG SOData(LONG status) = 0;
    virtual LONG SODirectIO(LONG eventNumber, LONG* data, std::u16string* text) = 0;
    virtual LONG SOError(LONG resultCode, LONG extended, LONG locus, LONG* response) = 0;
    virtual LONG SOStatusUpdate(LONG status) = 0;
    virtual LONG ConvertToASCII(const std::vector<BYTE>& bytes, std::u16string& text) = 0;
    virtual LONG IsFrozen() = 0;
    virtual void COFreeze(LONG freeze) = 0;
    virtual void Freeze(LONG freeze) = 0;
    virtual void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text) = 0;
    // kind 0: every queued event.
    virtual void RemoveAllEvents(LONG kind) = 0;
    virtual void SleepWPM(DWORD ms) = 0;
    // 0 signalled, 258 time-out.
    virtual DWORD WaitForSingleObjectWPM(HANDLE handle, DWORD ms) = 0;

    // The folder of the service's own module: 0, or non-zero when it cannot be had.
    virtual LONG ModuleFolder(std::u16string& folder) = 0;

    // Whether calls are traced; the result and property lines.
    virtual bool Tracing() = 0;
    virtual void TraceOpen(const char* deviceClass, const char* deviceName, IDispatch* control) = 0;
    virtual void TraceResult(LONG result, LONG extended) = 0;
    virtual void TraceGetProp(const char* name, LONG value) = 0;
    virtual void TraceGetProp(const char* name, const std::u16string& value) = 0;
    virtual void TraceSetProp(const char* name, LONG value) = 0;
    virtual void TraceSetProp(const char* name, const std::u16string& value) = 0;
};

}   // namespace micr::base
