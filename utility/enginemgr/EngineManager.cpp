/*
 * Loads engine managers on demand and shares one per type between its holders, counted in
 * m_entries under m_lock. GetManager makes and loads a manager through the factory and hands out
 * its face; ReleaseManager takes a reference back and unloads at zero. Folder, context and factory
 * are read at load time, so a change reaches only types loaded later.
 */
#include "utility/enginemgr/EngineManager.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<ManagerFactory> g_defaultFactory{&makePlainManager};

}   // namespace

// Engine managers already built keep the factory they copied at construction.
void setDefaultManagerFactory(ManagerFactory factory)
{
    g_defaultFactory.store(factory ? factory : &makePlainManager);
}

CEngineManager::CEngineManager() : m_factory(g_defaultFactory.load()) {}

CEngineManager::~CEngineManager()
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    // std::map keeps ascending type order.
    for (auto& [type, entry] : m_entries) {
        (void)type;
        entry.manager->Unload();
        entry.manager.reset();
    }
    m_entries.clear();
}

void CEngineManager::SetEngineFolder(const std::u16string& folder)
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    m_folder = folder;
}

void CEngineManager::SetEngineContext(IQVCommEx* context)
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    m_context = context;
}

void CEngineManager::SetManagerFactory(ManagerFactory factory)
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    m_factory = factory ? factory : &makePlainManager;
}

int CEngineManager::GetManager(int type, void** out)
{
    if (!out) return kEngineNullOutput;
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        // Refused before the factory is asked, so no factory can supply type 5.
        if (type == 5 || !engineFileOf(type)) return kEngineTypeNotAvailable;
        std::unique_ptr<IHeldManager> manager = m_factory(type);
        if (!manager) return kEngineTypeNotAvailable;
        // A failed load leaves no entry and *out untouched; the next request tries again.
        if (manager->Load(m_context, m_folder) != 1) {
            manager->Unload();
            return kEngineFailed;
        }
        it = m_entries.emplace(type, Entry{std::move(manager), 0}).first;
    }
    *out = it->second.manager->Face();
    ++it->second.references;
    return 0;
}

int CEngineManager::ReleaseManager(int type)
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    auto it = m_entries.find(type);
    if (it == m_entries.end()) return kEngineTypeNotAvailable;
    // From 2 to 1 the engine stays; from 1 to 0 it is unloaded and its face is no longer valid.
    if (--it->second.references <= 0) {
        it->second.manager->Unload();
        m_entries.erase(it);
    }
    return 0;
}

int CEngineManager::ReferenceCount(int type)
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    auto it = m_entries.find(type);
    return it == m_entries.end() ? 0 : it->second.references;
}

bool CEngineManager::HandsOutTypedFaces()
{
    std::lock_guard<plat::CriticalSection> hold(m_lock);
    return m_factory != &makePlainManager;
}
