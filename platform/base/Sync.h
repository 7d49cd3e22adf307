// Critical sections, events, mutexes, semaphores and the waits on them, all timed through the
// platform clock. Objects with a name go to the installed NamedObjectProvider.
#pragma once

#include "platform/base/KernelObject.h"
#include "platform/base/Types.h"

#include <memory>

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Re-entrant critical section.
struct CRITICAL_SECTION {
    void* impl = nullptr;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES sa, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE OpenEventW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES sa, BOOL initialOwner, LPCWSTR name);
HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES sa, LONG initialCount, LONG maximumCount, LPCWSTR name);
HANDLE OpenSemaphoreW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);
#define CreateEvent CreateEventW
#define OpenEvent OpenEventW
#define CreateMutex CreateMutexW
#define OpenMutex OpenMutexW
#define CreateSemaphore CreateSemaphoreW
#define OpenSemaphore OpenSemaphoreW

constexpr DWORD SYNCHRONIZE = 0x00100000u;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003u;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002u;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001u;
constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003u;

// WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_TIMEOUT or WAIT_FAILED (last-error set).
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
BOOL CloseHandle(HANDLE handle);
// A second reference to the same object (CloseHandle each).
HANDLE DuplicateHandle(HANDLE handle);

LONG InterlockedIncrement(LONG volatile* v);
LONG InterlockedDecrement(LONG volatile* v);
LONG InterlockedExchange(LONG volatile* v, LONG value);
LONG InterlockedCompareExchange(LONG volatile* v, LONG exchange, LONG comparand);

namespace plat {

// C++ face of the re-entrant critical section, usable with std::lock_guard / std::unique_lock.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_cs); }
    ~CriticalSection() { DeleteCriticalSection(&m_cs); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    void lock() { EnterCriticalSection(&m_cs); }
    bool try_lock() { return TryEnterCriticalSection(&m_cs) != FALSE; }
    void unlock() { LeaveCriticalSection(&m_cs); }
    CRITICAL_SECTION* native() { return &m_cs; }

private:
    CRITICAL_SECTION m_cs;
};

// Owns a HANDLE and closes it.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : m_h(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : m_h(o.m_h) { o.m_h = nullptr; }
    UniqueHandle& operator=(UniqueHandle&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_h = o.m_h;
            o.m_h = nullptr;
        }
        return *this;
    }
    HANDLE get() const { return m_h; }
    HANDLE release()
    {
        HANDLE h = m_h;
        m_h = nullptr;
        return h;
    }
    void reset(HANDLE h = nullptr);
    explicit operator bool() const { return m_h != nullptr; }

private:
    HANDLE m_h = nullptr;
};

// In-process objects, for code that wants them without the Win32 calls.
HANDLE makeEvent(ManualReset manualReset, InitiallySet initialState);
HANDLE makeMutex(bool initialOwner);
HANDLE makeSemaphore(LONG initialCount, LONG maximumCount);

}   // namespace plat
