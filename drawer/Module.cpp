// The in-process server DrawerServiceB.so: one apartment class factory for the drawer service
// object and the four module entries.
#include "drawer/CSoDrawerCtl.h"
#include "drawer/ServiceIdentity.h"
#include "platform/base/Path.h"
#include "platform/com/Registration.h"

#include <new>

namespace {

IUnknown* createDrawerCtl()
{
    auto* so = new (std::nothrow) drawer::CSoDrawerCtl();
    return so ? static_cast<IDispatch*>(so) : nullptr;
}

const CSoRuntimeClass kDrawerClass = {"CSoDrawerCtl", &createDrawerCtl};
COleObjectFactoryApart g_factory(drawer::kDrawerClassId, &kDrawerClass, FALSE, drawer::kDrawerProgId);
const plat::com::ClassEntry kClasses[] = {{&drawer::kDrawerClassId, &g_factory}};

}   // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv)
{
    return plat::com::getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return plat::com::ModuleLock::canUnloadNow(); }

// A registration that did not happen is reported: the class could not be found later.
STDAPI DllRegisterServer()
{
    plat::com::InprocServerEntry e;
    e.clsid = drawer::kDrawerClassId;
    e.progId = drawer::kDrawerProgId;
    e.description = drawer::kDescriptionResource;
    e.modulePath = plat::modulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    e.threadingModel = u"Apartment";
    HRESULT hr = plat::com::registerInprocServer(e);
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer()
{
    HRESULT hr = plat::com::unregisterInprocServer(drawer::kDrawerClassId, drawer::kDrawerProgId);
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_CLASS;
}
