/*
 * Loads one engine library, resolves its common exports and owns the engine object that Initialize
 * returns. A manager's Load goes through LoadEngine, which loads the module without a context and
 * then calls Start; Attach reaches Start with a lookup and no module. Failures after the module is
 * loaded or during Start go through Unload, so no partly bound state remains.
 */
#include "utility/engines/ManagerBase.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

// The call is qualified because the derived part is already gone here, and virtual dispatch could
// not reach it.
CManagerBase::~CManagerBase() { CManagerBase::Unload(); }

int CManagerBase::RegisterCallback(EngineCallback callback, void* context)
{
    if (!m_engine || !m_registerCallback) return kEngineNone;
    return m_registerCallback(m_engine, callback, context);
}

int CManagerBase::UnregisterCallback()
{
    if (!m_engine || !m_unregisterCallback) return kEngineNone;
    return m_unregisterCallback(m_engine);
}

bool CManagerBase::BindCommon(const ExportLookup& lookup)
{
    m_initialize = bind<engineexport::Initialize>(lookup, "Initialize");
    m_finalize = bind<engineexport::Finalize>(lookup, "Finalize");
    m_registerCallback = bind<engineexport::RegisterCallback>(lookup, "RegisterCallback");
    m_unregisterCallback = bind<engineexport::UnregisterCallback>(lookup, "UnregisterCallback");
    return m_initialize && m_finalize && m_registerCallback && m_unregisterCallback;
}

bool CManagerBase::BindExports(const ExportLookup&) { return true; }

void CManagerBase::ClearExports() {}

int CManagerBase::Load(IQVCommEx* context, const std::u16string& path)
{
    if (path.empty()) return kEngineBadArgument;
    if (m_module || m_engine) Unload();
    const std::string file = plat::toUtf8(path);
    // Only a plain file name in its folder is loaded; the folder is the program's.
    m_module = plat::loadModuleFromFolder(plat::parentPath(file), plat::fileName(file));
    if (!m_module) return kEngineNone;
    // A local copy lets the lambda capture the handle by value instead of this.
    HMODULE module = m_module;
    if (!BindCommon(
            [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); })) {
        Unload();
        return kEngineNone;
    }
    // LoadEngine relies on this stop: the library is loaded and no engine exists yet, so the
    // face's exports can be checked before Initialize runs.
    if (!context) return 1;
    m_engine = m_initialize(context);
    if (!m_engine) {
        Unload();
        return 0;
    }
    return 1;
}

int CManagerBase::Start(IQVCommEx* context, const ExportLookup& lookup)
{
    // BindExports is virtual and reaches the concrete manager. Both bindings precede Initialize,
    // so an engine is created only when Finalize is there to end it.
    if (!BindCommon(lookup) || !BindExports(lookup)) {
        Unload();
        return kEngineNone;
    }
    // The engine is started even without a context (run modes without a port).
    m_engine = m_initialize(context);
    if (!m_engine) {
        Unload();
        return kEngineNone;
    }
    return 1;
}

int CManagerBase::LoadEngine(IQVCommEx* context, const std::u16string& folder, const char* engineFile)
{
    if (folder.empty()) return kEngineNone;
    const std::string path = plat::joinPath(plat::toUtf8(folder), engineFile);
    // Qualified on purpose: a virtual call would land in the manager's own Load, which calls
    // LoadEngine again without end.
    if (CManagerBase::Load(nullptr, plat::toUtf16(path)) != 1) return kEngineNone;
    HMODULE module = m_module;
    return Start(context, [module](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(module, name));
    });
}

int CManagerBase::Attach(IQVCommEx* context, const ExportLookup& lookup)
{
    // Runs before the test of lookup, so even an empty lookup ends the engine that was attached
    // before.
    Unload();
    if (!lookup) return kEngineNone;
    return Start(context, lookup);
}

void CManagerBase::Unload()
{
    // Must come before FreeLibrary, because the code of Finalize lies in that module. The engine
    // may clear the pointer itself; the next line does so in either case.
    if (m_engine && m_finalize) m_finalize(&m_engine);
    m_engine = nullptr;
    if (m_module) {
        FreeLibrary(m_module);
        m_module = nullptr;
    }
    m_initialize = nullptr;
    m_finalize = nullptr;
    m_registerCallback = nullptr;
    m_unregisterCallback = nullptr;
    ClearExports();
}
