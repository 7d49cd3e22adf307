/*
 * Keeps a list of class factories, from which class requests are answered and registry entries
 * written or removed. The list holds plain pointers without a reference, so a factory must be
 * removed before it is destroyed. The mutex stays held during the calls into factories and
 * registration helpers, so these must not add or remove factories.
 */
#include "outside/IoCoreCommon/FactoryRegistry.h"

#include "platform/base/Path.h"
#include "platform/com/Automation.h"
#include "platform/com/Registration.h"

#include <mutex>
#include <vector>

namespace iocore {

namespace {
struct Registered {
    plat::com::ClassFactoryBase* factory;
    CLSID clsid;
    std::u16string progId;
};
std::mutex g_mutex;
// Built at first use, so a global factory object in another source file can add itself during
// static initialization, whatever the order.
std::vector<Registered>& factories()
{
    static std::vector<Registered> list;
    return list;
}
}   // namespace

void addFactory(plat::com::ClassFactoryBase* factory, const CLSID& clsid, const std::u16string& progId)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    factories().push_back({factory, clsid, progId});
}

void removeFactory(plat::com::ClassFactoryBase* factory)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::erase_if(factories(), [factory](const Registered& r) { return r.factory == factory; });
}

HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const Registered& r : factories())
        if (r.clsid == clsid) return r.factory->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT updateRegistryAll(bool registering, const void* moduleAddress)
{
    std::string module = plat::modulePath(moduleAddress);
    if (module.empty()) return SELFREG_E_CLASS;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const Registered& r : factories()) {
        // The factory object's own address tells which module it lives in; those of other modules
        // are skipped.
        if (plat::modulePath(r.factory) != module) continue;
        HRESULT hr;
        if (registering) {
            plat::com::InprocServerEntry e;
            e.clsid = r.clsid;
            e.progId = r.progId;
            e.modulePath = module;
            hr = plat::com::registerInprocServer(e);
        } else {
            hr = plat::com::unregisterInprocServer(r.clsid, r.progId);
        }
        // The first failure ends the loop, and entries already handled stay as they are.
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}   // namespace iocore
