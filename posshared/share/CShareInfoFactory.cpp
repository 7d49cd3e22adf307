/*
 * Hands out named, use-counted objects from two process-wide registries. Each public method takes
 * the one lock and then works on a registry, the create and release methods through the acquire
 * and release templates. Those templates do not lock themselves, so they must be called with the
 * lock held. Callers get plain pointers that stay owned by the registry.
 */
#include "posshared/share/CShareInfoFactory.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace posshared {

namespace {

// Both registries, in the order of creation, and the one lock every create and release holds.
struct Registries {
    std::mutex lock;
    std::vector<std::unique_ptr<CEJPtrShareInfo>> shares;
    std::vector<std::unique_ptr<CEJPtrStoreQueue>> queues;
};

Registries& registries()
{
    // Built on the first call and shared by every factory instance, so two factories asked for the
    // same name return the same object.
    static Registries r;
    return r;
}

// The object of the name, created when there is none; one more use either way.
template <class Object> Object* acquire(std::vector<std::unique_ptr<Object>>& list, const std::string& name)
{
    for (const auto& o : list)
        if (o->Name() == name) {
            o->SetUseCount(o->UseCount() + 1);
            return o.get();
        }
    // A failed allocation gives null here instead of an exception, and the list is left unchanged.
    std::unique_ptr<Object> made(new (std::nothrow) Object);
    if (!made) return nullptr;
    made->SetName(name);
    made->SetUseCount(1);
    list.push_back(std::move(made));
    // The object lives on the heap, so this pointer stays valid when the vector grows or other
    // entries are erased.
    return list.back().get();
}

template <class Object> void release(std::vector<std::unique_ptr<Object>>& list, const std::string& name)
{
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->Name() == name; });
    if (at == list.end()) return;
    (*at)->SetUseCount((*at)->UseCount() - 1);
    // Created by both sides, a name has count 2: the first release leaves 1, the second erases the
    // entry and destroys the object, after which no pointer to it may be used.
    if ((*at)->UseCount() <= 0) list.erase(at);
}

}   // namespace

IEJPtrShareAccessPtr* CShareInfoFactory::CreateEJPtrShareInfoPtr(std::string name)
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    return acquire(r.shares, name);
}

IEJPtrStoreAccessPtr* CShareInfoFactory::CreateEJPtrStoreQueuePtr(std::string name)
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    return acquire(r.queues, name);
}

IEJPtrShareAccessEJ* CShareInfoFactory::CreateEJPtrShareInfoEJ(std::string name)
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    return acquire(r.shares, name);
}

IEJPtrStoreAccessEJ* CShareInfoFactory::CreateEJPtrStoreQueueEJ(std::string name)
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    return acquire(r.queues, name);
}

void CShareInfoFactory::ReleaseEJPtrShareInfoPtr(std::string name)
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    release(r.shares, name);
}

void CShareInfoFactory::ReleaseEJPtrStoreQueuePtr(std::string name)
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    release(r.queues, name);
}

// Counts names in use, not users: one share created twice counts as 1.
size_t CShareInfoFactory::ShareInfoCount()
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    return r.shares.size();
}

size_t CShareInfoFactory::StoreQueueCount()
{
    Registries& r = registries();
    std::lock_guard lock(r.lock);
    return r.queues.size();
}

}   // namespace posshared
