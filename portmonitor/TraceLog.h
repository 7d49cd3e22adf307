// The trace route of the log facade: lines go to the link hub service's DeviceTraceLib, or to the
// debug output when that library cannot be bound. The library's log opens at the first line and
// closes at each Flush.
#pragma once

#include "portmonitor/CLockerObjectCS.h"

#include "platform/base/Types.h"

#include <cstdarg>
#include <string>

namespace portmonitor {

class IRVDLog {
public:
    virtual ~IRVDLog() = default;
    virtual void Terminate() = 0;
    virtual void Print(const char16_t* format, ...) = 0;
    virtual void VPrint(const char16_t* format, va_list args) = 0;
    virtual void Flush() = 0;
};

class CLogOutputDebugString {
public:
    virtual ~CLogOutputDebugString() = default;
    bool Initialize() { return true; }
    bool Terminate() { return true; }
    int Print(const void* data, DWORD count, const char16_t* text);
};

class CLogLibraryWrapper {
public:
    virtual ~CLogLibraryWrapper();
    bool Load();
    void Log(DWORD category, const char16_t* text);
    void EndLog();
    void Unload();

private:
    using InitializeFn = int (*)();
    using TerminateFn = int (*)();
    using LogFn = void (*)(const char16_t* tag, const char16_t* text);
    using LogDataFn = void (*)(const char16_t* tag, DWORD length, const void* data, const char16_t* text);

    bool m_open = false;
    HMODULE m_module = nullptr;
    InitializeFn m_initialize = nullptr;
    TerminateFn m_terminate = nullptr;
    LogFn m_log = nullptr;
    LogDataFn m_logData = nullptr;
};

class CRVDLog final : public virtual IRVDLog {
public:
    enum class Mode : DWORD { Undecided = 0, Library = 1, DebugOutput = 2 };

    CRVDLog() = default;
    ~CRVDLog() override;
    void Initialize(const std::u16string& name, bool useLibrary);
    void Initialize(const char16_t* name, size_t length, bool useLibrary);
    bool IsInitialized();

    void Terminate() override;
    void Print(const char16_t* format, ...) override;
    void VPrint(const char16_t* format, va_list args) override;
    void Flush() override;

private:
    CLogLibraryWrapper m_library;
    CLogOutputDebugString m_debug;
    Mode m_mode = Mode::Undecided;
    CLockerObjectCS m_lock;
};

// The tag of a category in the trace table ("ZRW" for any category it does not list).
const char16_t* TraceCategoryTag(DWORD category);

}   // namespace portmonitor
