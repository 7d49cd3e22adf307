// The base of every waitable kernel object (events, mutexes, semaphores, threads, processes, and the
// named objects of platform/ipc). HANDLE is a pointer to one; CloseHandle drops a reference.
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {

// One blocked thread in a wait. Objects notify it when their state may have become signalled.
struct Waiter {
    std::mutex mutex;
    std::condition_variable_any cv;
    bool woken = false;
    void wake();
};

enum class AcquireResult { NotSignalled, Acquired, Abandoned };

class EventObject;

class KernelObject {
public:
    KernelObject();
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    // Takes the object if it is signalled, without blocking: an auto-reset event resets, a mutex
    // becomes owned by the calling thread, a semaphore counts down. Abandoned is a mutex whose
    // owner ended without releasing it (the caller owns it now).
    virtual AcquireResult tryAcquire() = 0;
    // Whether tryAcquire would succeed now (used to decide "wait for all" before taking any).
    virtual bool isSignalled() = 0;
    // For an object that a take leaves as it is (a manual-reset event): whether it is signalled,
    // read without a lock, which answers a look that does not wait. nullopt for any other object.
    virtual std::optional<bool> signalledForALook() { return std::nullopt; }

    // Waiters are registered while a thread waits on the object.
    void addWaiter(Waiter* w);
    void removeWaiter(Waiter* w);

    // Objects whose state can change without a notification in this process (another process
    // signalled it) return the real-time interval, in ms, at which a waiter re-checks them. 0: the
    // object always notifies.
    virtual unsigned pollIntervalMs() const { return 0; }

    void addRef() { m_refs.fetch_add(1); }
    // Drops a reference; deletes the object at zero.
    void release();

    // Gives back what a successful tryAcquire took (a wait for all objects that could not take the
    // last of them returns the others). Objects whose tryAcquire changes state override it.
    virtual void undoAcquire(AcquireResult taken) { (void)taken; }
    // Adds a reference unless the count already reached zero (the object is being destroyed);
    // lets a table of named objects hand out only live ones.
    bool tryAddRef();

    // The object as an event, or nullptr: what SetEvent and ResetEvent ask, several times a
    // print, without a cast through the type information.
    virtual EventObject* asEvent() { return nullptr; }

protected:
    // Call after any change that may make the object signalled.
    void notifyWaiters();

private:
    std::atomic<int> m_refs{1};
    std::mutex m_waitersMutex;
    std::vector<Waiter*> m_waiters;
};

// What SetEvent/ResetEvent, ReleaseMutex and ReleaseSemaphore call. The objects a
// NamedObjectProvider makes derive from these so that those calls reach them.
class EventObject : public KernelObject {
public:
    virtual void setEvent() = 0;
    virtual void resetEvent() = 0;
    EventObject* asEvent() final { return this; }
};

class MutexObject : public KernelObject {
public:
    // false when the calling thread does not own the mutex.
    virtual bool releaseMutex() = 0;
};

class SemaphoreObject : public KernelObject {
public:
    // ERROR_SUCCESS, or ERROR_TOO_MANY_POSTS when the count would pass the maximum (count unchanged).
    // count > 0; *previous (when given) receives the count before.
    virtual DWORD releaseSemaphore(LONG count, LONG* previous) = 0;
};

// An event's kind and start: a manual-reset event stays set until it is reset, an automatic one
// lets one waiter through; an initially set event is set when it is made.
enum class ManualReset { No, Yes };
enum class InitiallySet { No, Yes };

// Creates named events, mutexes and semaphores. platform/ipc installs one that shares the objects
// between processes; without it names are known inside this process only.
class NamedObjectProvider {
public:
    virtual ~NamedObjectProvider() = default;
    // Each returns a new reference or nullptr with the last-error set. *existed tells whether the
    // object was there before (then the initial state given is ignored).
    virtual HANDLE createEvent(const char16_t* name, ManualReset manualReset, InitiallySet initialState,
                               bool* existed) = 0;
    virtual HANDLE createMutex(const char16_t* name, bool initialOwner, bool* existed) = 0;
    virtual HANDLE createSemaphore(const char16_t* name, LONG initialCount, LONG maximumCount,
                                   bool* existed) = 0;
    // Open existing objects only: nullptr with ERROR_FILE_NOT_FOUND when absent.
    virtual HANDLE openEvent(const char16_t* name) = 0;
    virtual HANDLE openMutex(const char16_t* name) = 0;
    virtual HANDLE openSemaphore(const char16_t* name) = 0;
};

// Whether the value is a handle of a kernel object that exists in this process: for exports that
// take a handle from outside callers, which may pass any number.
bool isKernelObject(const void* handle);

void setNamedObjectProvider(NamedObjectProvider* provider);
NamedObjectProvider* namedObjectProvider();

}   // namespace plat
