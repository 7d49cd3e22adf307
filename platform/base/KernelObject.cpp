#include "platform/base/KernelObject.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace plat {

void Waiter::wake()
{
    std::lock_guard<std::mutex> g(mutex);
    woken = true;
    notifyAll(cv);
}

namespace {

// Every object that exists, so that a value from outside can be told from a handle. Never destroyed:
// objects may outlive the statics.
struct LiveObjects {
    std::mutex mutex;
    std::unordered_set<const void*> objects;
};
LiveObjects& liveObjects()
{
    static LiveObjects* live = new LiveObjects;
    return *live;
}

}   // namespace

KernelObject::KernelObject()
{
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> g(live.mutex);
    live.objects.insert(this);
}

KernelObject::~KernelObject()
{
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> g(live.mutex);
    live.objects.erase(this);
}

bool isKernelObject(const void* handle)
{
    if (!handle) return false;
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> g(live.mutex);
    return live.objects.count(handle) != 0;
}

void KernelObject::addWaiter(Waiter* w)
{
    std::lock_guard<std::mutex> g(m_waitersMutex);
    m_waiters.push_back(w);
}

void KernelObject::removeWaiter(Waiter* w)
{
    std::lock_guard<std::mutex> g(m_waitersMutex);
    auto it = std::find(m_waiters.begin(), m_waiters.end(), w);
    if (it != m_waiters.end()) m_waiters.erase(it);
}

void KernelObject::notifyWaiters()
{
    // Under the list lock: a waiter removes itself before it goes away, so none is woken after.
    std::lock_guard<std::mutex> g(m_waitersMutex);
    for (Waiter* w : m_waiters) w->wake();
}

void KernelObject::release()
{
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool KernelObject::tryAddRef()
{
    int n = m_refs.load(std::memory_order_relaxed);
    while (n > 0) {
        if (m_refs.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

namespace {
std::atomic<NamedObjectProvider*> g_provider{nullptr};
}

void setNamedObjectProvider(NamedObjectProvider* provider)
{
    g_provider.store(provider, std::memory_order_release);
}

NamedObjectProvider* namedObjectProvider() { return g_provider.load(std::memory_order_acquire); }

}   // namespace plat
