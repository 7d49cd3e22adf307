// The in-process server PrinterServiceA.so: one apartment class factory for the service object and
// the four module entries.
#include "platform/com/Registration.h"
#include "posprinter/CReDovCtl.h"
#include "posprinter/GetObj.h"
#include "posprinter/ServiceIdentity.h"
#include "posshared/ServerModule.h"

namespace {

const CSoRuntimeClass kReDovClass = {"CReDovCtl", &posshared::createServiceObject<posprinter::CReDovCtl>};
COleObjectFactoryApart g_factory(posprinter::kReDovClassId, &kReDovClass, FALSE, posprinter::kReDovProgId);
const plat::com::ClassEntry kClasses[] = {{&posprinter::kReDovClassId, &g_factory}};
const posshared::ServerIdentity kIdentity = {posprinter::kReDovClassId, posprinter::kReDovProgId,
                                             posprinter::kDescriptionResource};

}   // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv)
{
    return plat::com::getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return plat::com::ModuleLock::canUnloadNow(); }

STDAPI DllRegisterServer()
{
    return posshared::registerServer(kIdentity, reinterpret_cast<const void*>(&DllRegisterServer));
}

STDAPI DllUnregisterServer() { return posshared::unregisterServer(kIdentity); }

STDAPI_(posprinter::CPtrBaseCtl*) GetObj(CSoBase* service, CSoProperty* property, COposEvent* events)
{
    return posprinter::CreateGenericControl(service, property, events);
}
