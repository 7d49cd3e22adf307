// The in-process server PrinterServiceA.so: one apartment class factory for the service object and
// the four module entries.
#include "platform/base/Path.h"
#include "platform/com/Registration.h"
#include "posprinter/CReDovCtl.h"
#include "posprinter/GetObj.h"
#include "posprinter/ServiceIdentity.h"

#include <new>

namespace {

IUnknown* createReDovCtl()
{
    auto* so = new (std::nothrow) posprinter::CReDovCtl();
    return so ? static_cast<IDispatch*>(so) : nullptr;
}

const CSoRuntimeClass kReDovClass = {"CReDovCtl", &createReDovCtl};
COleObjectFactoryApart g_factory(posprinter::kReDovClassId, &kReDovClass, FALSE, posprinter::kReDovProgId);
const plat::com::ClassEntry kClasses[] = {{&posprinter::kReDovClassId, &g_factory}};

}   // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv)
{
    return plat::com::getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return plat::com::ModuleLock::canUnloadNow(); }

// Reports the registration's failure: a server that says it registered when it did not cannot be
// found later.
STDAPI DllRegisterServer()
{
    plat::com::InprocServerEntry e;
    e.clsid = posprinter::kReDovClassId;
    e.progId = posprinter::kReDovProgId;
    e.description = posprinter::kDescriptionResource;
    e.modulePath = plat::modulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    e.threadingModel = u"Apartment";
    HRESULT hr = plat::com::registerInprocServer(e);
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer()
{
    HRESULT hr = plat::com::unregisterInprocServer(posprinter::kReDovClassId, posprinter::kReDovProgId);
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_CLASS;
}

STDAPI_(posprinter::CPtrBaseCtl*) GetObj(CSoBase* service, CSoProperty* property, COposEvent* events)
{
    return posprinter::CreateGenericControl(service, property, events);
}
