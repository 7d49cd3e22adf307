#include "platform/base/Sync.h"
#include "platform/base/RecursiveMutex.h"

#include <pthread.h>

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace plat {

class LocalMutex;
void abandonMutexesOfThisThread();

namespace {

// A wait for all objects holds this exclusively between checking its objects and taking them, so
// no other wait of this process takes one of them in between.
std::shared_mutex g_takeLock;

// ---- process-local names

struct NameTable {
    std::mutex m;
    std::unordered_map<std::u16string, KernelObject*> map;
};

NameTable& names()
{
    static NameTable* table = new NameTable;   // objects may outlive static destruction
    return *table;
}

// A member of a named local object: takes the name out of the table when the object goes.
struct NameEntry {
    std::u16string name;
    KernelObject* self = nullptr;
    ~NameEntry()
    {
        if (name.empty()) return;
        NameTable& t = names();
        std::lock_guard<std::mutex> g(t.m);
        auto it = t.map.find(name);
        if (it != t.map.end() && it->second == self) t.map.erase(it);
    }
};

// ---- mutexes owned by the calling thread (abandoned when it ends)

struct OwnedMutexes {
    std::vector<LocalMutex*> list;
    ~OwnedMutexes() { abandonMutexesOfThisThread(); }
};
thread_local OwnedMutexes t_owned;

}   // namespace

class LocalEvent final : public EventObject {
public:
    LocalEvent(bool manualReset, bool initialState) : m_manual(manualReset), m_signalled(initialState) {}

    // The state is one atomic flag: a look at an event that is not set, and a reset of one that is
    // not set, change nothing and take no lock.
    AcquireResult tryAcquire() override
    {
        if (!m_signalled.load()) return AcquireResult::NotSignalled;
        if (m_manual) return AcquireResult::Acquired;
        // Of several takers of an auto-reset event, only the one whose exchange finds it set has it.
        return m_signalled.exchange(false) ? AcquireResult::Acquired : AcquireResult::NotSignalled;
    }
    bool isSignalled() override { return m_signalled.load(); }
    std::optional<bool> signalledForALook() override
    {
        if (!m_manual) return std::nullopt;
        return m_signalled.load();
    }
    void undoAcquire(AcquireResult) override
    {
        if (!m_manual) setEvent();
    }
    void setEvent() override
    {
        m_signalled.store(true);
        notifyWaiters();
    }
    void resetEvent() override
    {
        if (m_signalled.load()) m_signalled.store(false);
    }

    NameEntry nameEntry;

private:
    const bool m_manual;
    std::atomic<bool> m_signalled;
};

class LocalMutex final : public MutexObject {
public:
    explicit LocalMutex(bool initialOwner)
    {
        if (initialOwner) tryAcquire();
    }

    AcquireResult tryAcquire() override
    {
        DWORD me = GetCurrentThreadId();
        AcquireResult r;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (m_owner == me) {
                ++m_count;
                return AcquireResult::Acquired;
            }
            if (m_owner != 0) return AcquireResult::NotSignalled;
            m_owner = me;
            m_count = 1;
            r = m_abandoned ? AcquireResult::Abandoned : AcquireResult::Acquired;
            m_abandoned = false;
        }
        // Ownership keeps the object alive, so that the owner's end can still mark it abandoned.
        addRef();
        t_owned.list.push_back(this);
        return r;
    }
    bool isSignalled() override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_owner == 0 || m_owner == GetCurrentThreadId();
    }
    void undoAcquire(AcquireResult taken) override
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (--m_count > 0) return;
            m_owner = 0;
            m_abandoned = taken == AcquireResult::Abandoned;
        }
        disown();
    }
    bool releaseMutex() override
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (m_owner != GetCurrentThreadId()) return false;
            if (--m_count > 0) return true;
            m_owner = 0;
        }
        disown();
        return true;
    }
    // The owning thread ends.
    void abandon()
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_owner = 0;
            m_count = 0;
            m_abandoned = true;
        }
        notifyWaiters();
    }

    NameEntry nameEntry;

private:
    void disown()
    {
        auto& l = t_owned.list;
        auto it = std::find(l.begin(), l.end(), this);
        if (it != l.end()) l.erase(it);
        notifyWaiters();
        release();
    }

    std::mutex m_mutex;
    DWORD m_owner = 0;
    unsigned m_count = 0;
    bool m_abandoned = false;
};

void abandonMutexesOfThisThread()
{
    std::vector<LocalMutex*> owned;
    owned.swap(t_owned.list);
    for (LocalMutex* m : owned) {
        m->abandon();
        m->release();
    }
}

class LocalSemaphore final : public SemaphoreObject {
public:
    LocalSemaphore(LONG initialCount, LONG maximumCount) : m_count(initialCount), m_max(maximumCount) {}

    AcquireResult tryAcquire() override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (m_count == 0) return AcquireResult::NotSignalled;
        --m_count;
        return AcquireResult::Acquired;
    }
    bool isSignalled() override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_count > 0;
    }
    void undoAcquire(AcquireResult) override { releaseSemaphore(1, nullptr); }
    DWORD releaseSemaphore(LONG count, LONG* previous) override
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (count > m_max - m_count) return ERROR_TOO_MANY_POSTS;
            if (previous) *previous = m_count;
            m_count += count;
        }
        notifyWaiters();
        return ERROR_SUCCESS;
    }

    NameEntry nameEntry;

private:
    std::mutex m_mutex;
    LONG m_count;
    LONG m_max;
};

namespace {

bool validHandle(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// Returns the existing object under the name (a new reference, ERROR_ALREADY_EXISTS), or a new
// one from make() entered under the name. nullptr with ERROR_INVALID_HANDLE when the name belongs
// to an object of another kind.
template <class Kind, class Local, class Make> HANDLE createLocalNamed(const char16_t* name, Make make)
{
    NameTable& t = names();
    KernelObject* wrongKind = nullptr;
    {
        std::lock_guard<std::mutex> g(t.m);
        auto it = t.map.find(name);
        // An entry whose count reached zero is being destroyed: the name is free again.
        if (it != t.map.end() && it->second->tryAddRef()) {
            if (dynamic_cast<Kind*>(it->second)) {
                SetLastError(ERROR_ALREADY_EXISTS);
                return it->second;
            }
            wrongKind = it->second;
        } else {
            Local* o = make();
            o->nameEntry.name = name;
            o->nameEntry.self = o;
            t.map[name] = o;
            SetLastError(ERROR_SUCCESS);
            return o;
        }
    }
    wrongKind->release();   // outside the table lock: the last release takes the name out
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

template <class Kind> HANDLE openLocalNamed(const char16_t* name)
{
    NameTable& t = names();
    KernelObject* wrongKind = nullptr;
    {
        std::lock_guard<std::mutex> g(t.m);
        auto it = t.map.find(name);
        if (it == t.map.end() || !it->second->tryAddRef()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (dynamic_cast<Kind*>(it->second)) return it->second;
        wrongKind = it->second;
    }
    wrongKind->release();
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

bool named(const char16_t* name) { return name != nullptr && name[0] != 0; }

// Calls make(&existed) and sets the last-error as Win32 does for a named creation.
template <class Make> HANDLE fromProvider(Make make)
{
    bool existed = false;
    HANDLE h = make(&existed);
    if (h) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

// ---- waits

// Wakes waiters on objects that another process may signal, at their re-check interval (real time:
// the other process does not run on our clock).
class Poller {
public:
    void add(Waiter* w, unsigned intervalMs)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_entries.push_back({w, std::chrono::milliseconds(intervalMs),
                             std::chrono::steady_clock::now() + std::chrono::milliseconds(intervalMs)});
        if (!m_started) {
            m_started = true;
            std::thread([this] { run(); }).detach();
        }
        m_changed.notify_all();
    }
    void remove(Waiter* w)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_entries.erase(
            std::remove_if(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.waiter == w; }),
            m_entries.end());
    }

private:
    struct Entry {
        Waiter* waiter;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_entries.empty()) {
                m_changed.wait(lock);
                continue;
            }
            auto next =
                std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
                    return a.due < b.due;
                })->due;
            m_changed.wait_until(lock, next);
            auto now = std::chrono::steady_clock::now();
            for (Entry& e : m_entries) {
                if (e.due <= now) {
                    e.waiter->wake();   // under m_mutex: remove() cannot return while a wake is under way
                    e.due = now + e.interval;
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Entry> m_entries;
    bool m_started = false;
};

Poller* g_poller = nullptr;

Poller& poller()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_poller = new Poller;   // its thread runs until the process ends
        // A forked child has no poller thread and may inherit a locked mutex: it starts afresh.
        pthread_atfork(nullptr, nullptr, [] { g_poller = new Poller; });
    });
    return *g_poller;
}

// One attempt to satisfy the wait without blocking.
std::optional<DWORD> tryTake(DWORD count, const HANDLE* handles, bool waitAll)
{
    if (!waitAll || count == 1) {
        std::shared_lock<std::shared_mutex> g(g_takeLock);
        for (DWORD i = 0; i < count; ++i) {
            switch (handles[i]->tryAcquire()) {
            case AcquireResult::Acquired: return WAIT_OBJECT_0 + i;
            case AcquireResult::Abandoned: return WAIT_ABANDONED_0 + i;
            case AcquireResult::NotSignalled: break;
            }
        }
        return std::nullopt;
    }
    std::unique_lock<std::shared_mutex> g(g_takeLock);
    for (DWORD i = 0; i < count; ++i)
        if (!handles[i]->isSignalled()) return std::nullopt;
    AcquireResult taken[MAXIMUM_WAIT_OBJECTS];
    std::optional<DWORD> abandoned;
    for (DWORD i = 0; i < count; ++i) {
        taken[i] = handles[i]->tryAcquire();
        if (taken[i] == AcquireResult::NotSignalled) {
            // Changed under us (reset, or taken by another process): give the others back.
            for (DWORD j = 0; j < i; ++j) handles[j]->undoAcquire(taken[j]);
            return std::nullopt;
        }
        if (taken[i] == AcquireResult::Abandoned && !abandoned) abandoned = WAIT_ABANDONED_0 + i;
    }
    return abandoned ? *abandoned : WAIT_OBJECT_0;
}

DWORD waitFor(DWORD count, const HANDLE* handles, bool waitAll, DWORD timeoutMs)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (!validHandle(handles[i])) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // Taking one object twice in a single all-of wait has no meaning.
        if (waitAll && std::find(handles, handles + i, handles[i]) != handles + i) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    // A look without waiting reads no clock.
    const std::uint64_t deadline = timeoutMs == 0 ? 0 : deadlineAfter(timeoutMs);
    // A take of an object that it leaves as it is needs no take lock: no wait for all objects
    // changes that object, not even for a moment.
    if (timeoutMs == 0 && count == 1) {
        if (const std::optional<bool> signalled = handles[0]->signalledForALook())
            return *signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    if (auto r = tryTake(count, handles, waitAll)) return *r;
    if (timeoutMs == 0) return WAIT_TIMEOUT;

    Waiter w;
    unsigned poll = 0;
    for (DWORD i = 0; i < count; ++i) {
        handles[i]->addWaiter(&w);
        unsigned p = handles[i]->pollIntervalMs();
        if (p > 0 && (poll == 0 || p < poll)) poll = p;
    }
    if (poll > 0) poller().add(&w, poll);

    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        {
            // Cleared before the check: a change after it wakes the sleep below at once.
            std::lock_guard<std::mutex> g(w.mutex);
            w.woken = false;
        }
        if (auto r = tryTake(count, handles, waitAll)) {
            result = *r;
            break;
        }
        std::unique_lock<std::mutex> lock(w.mutex);
        if (clock().nowMs() >= deadline) break;
        while (!w.woken && clock().waitUntil(w.cv, lock, deadline)) {}
    }

    if (poll > 0) poller().remove(&w);
    for (DWORD i = 0; i < count; ++i) handles[i]->removeWaiter(&w);
    return result;
}

}   // namespace

HANDLE makeEvent(ManualReset manualReset, InitiallySet initialState)
{
    return new LocalEvent(manualReset == ManualReset::Yes, initialState == InitiallySet::Yes);
}

HANDLE makeMutex(bool initialOwner) { return new LocalMutex(initialOwner); }

HANDLE makeSemaphore(LONG initialCount, LONG maximumCount)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return new LocalSemaphore(initialCount, maximumCount);
}

void UniqueHandle::reset(HANDLE h)
{
    if (m_h && m_h != h) CloseHandle(m_h);
    m_h = h;
}

}   // namespace plat

using plat::namedObjectProvider;

// ---- critical sections

namespace {

plat::RecursiveMutex* csImpl(CRITICAL_SECTION* cs)
{
    // A section used before InitializeCriticalSection (a zeroed static) is set up on first use.
    std::atomic_ref<void*> ref(cs->impl);
    void* p = ref.load(std::memory_order_acquire);
    if (p) return static_cast<plat::RecursiveMutex*>(p);
    auto* fresh = new plat::RecursiveMutex;
    void* expected = nullptr;
    if (ref.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;
    return static_cast<plat::RecursiveMutex*>(expected);
}

}   // namespace

void InitializeCriticalSection(CRITICAL_SECTION* cs) { cs->impl = new plat::RecursiveMutex; }

void DeleteCriticalSection(CRITICAL_SECTION* cs)
{
    delete static_cast<plat::RecursiveMutex*>(cs->impl);
    cs->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) { csImpl(cs)->lock(); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) { return csImpl(cs)->try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(CRITICAL_SECTION* cs) { csImpl(cs)->unlock(); }

// ---- events, mutexes, semaphores

namespace {

plat::ManualReset eventReset(BOOL manualReset)
{
    return manualReset ? plat::ManualReset::Yes : plat::ManualReset::No;
}
plat::InitiallySet eventStart(BOOL initialState)
{
    return initialState ? plat::InitiallySet::Yes : plat::InitiallySet::No;
}

}   // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (!plat::named(name)) {
        SetLastError(ERROR_SUCCESS);
        return plat::makeEvent(eventReset(manualReset), eventStart(initialState));
    }
    if (auto* p = namedObjectProvider()) {
        return plat::fromProvider([&](bool* existed) {
            return p->createEvent(name, eventReset(manualReset), eventStart(initialState), existed);
        });
    }
    return plat::createLocalNamed<plat::EventObject, plat::LocalEvent>(
        name, [&] { return new plat::LocalEvent(manualReset != FALSE, initialState != FALSE); });
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name)
{
    if (!plat::named(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (auto* p = namedObjectProvider()) return p->openEvent(name);
    return plat::openLocalNamed<plat::EventObject>(name);
}

BOOL SetEvent(HANDLE event)
{
    auto* e = plat::validHandle(event) ? event->asEvent() : nullptr;
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->setEvent();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto* e = plat::validHandle(event) ? event->asEvent() : nullptr;
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->resetEvent();
    return TRUE;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name)
{
    if (!plat::named(name)) {
        SetLastError(ERROR_SUCCESS);
        return plat::makeMutex(initialOwner != FALSE);
    }
    if (auto* p = namedObjectProvider()) {
        return plat::fromProvider(
            [&](bool* existed) { return p->createMutex(name, initialOwner != FALSE, existed); });
    }
    // An existing mutex is not taken even when initialOwner asks for it.
    return plat::createLocalNamed<plat::MutexObject, plat::LocalMutex>(
        name, [&] { return new plat::LocalMutex(initialOwner != FALSE); });
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name)
{
    if (!plat::named(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (auto* p = namedObjectProvider()) return p->openMutex(name);
    return plat::openLocalNamed<plat::MutexObject>(name);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto* m = dynamic_cast<plat::MutexObject*>(plat::validHandle(mutex) ? mutex : nullptr);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!m->releaseMutex()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!plat::named(name)) {
        SetLastError(ERROR_SUCCESS);
        return plat::makeSemaphore(initialCount, maximumCount);
    }
    if (auto* p = namedObjectProvider()) {
        return plat::fromProvider(
            [&](bool* existed) { return p->createSemaphore(name, initialCount, maximumCount, existed); });
    }
    return plat::createLocalNamed<plat::SemaphoreObject, plat::LocalSemaphore>(
        name, [&] { return new plat::LocalSemaphore(initialCount, maximumCount); });
}

HANDLE OpenSemaphoreW(DWORD, BOOL, LPCWSTR name)
{
    if (!plat::named(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (auto* p = namedObjectProvider()) return p->openSemaphore(name);
    return plat::openLocalNamed<plat::SemaphoreObject>(name);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    auto* s = dynamic_cast<plat::SemaphoreObject*>(plat::validHandle(semaphore) ? semaphore : nullptr);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD err = s->releaseSemaphore(releaseCount, previousCount);
    if (err != ERROR_SUCCESS) {
        SetLastError(err);
        return FALSE;
    }
    return TRUE;
}

// ---- waits and handles

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs)
{
    return plat::waitFor(1, &handle, false, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs)
{
    return plat::waitFor(count, handles, waitAll != FALSE, timeoutMs);
}

BOOL CloseHandle(HANDLE handle)
{
    if (!plat::validHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    handle->release();
    return TRUE;
}

HANDLE DuplicateHandle(HANDLE handle)
{
    if (!plat::validHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    handle->addRef();
    return handle;
}

// ---- interlocked

LONG InterlockedIncrement(LONG volatile* v) { return __atomic_add_fetch(v, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(LONG volatile* v) { return __atomic_sub_fetch(v, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedExchange(LONG volatile* v, LONG value)
{
    return __atomic_exchange_n(v, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* v, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(v, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
