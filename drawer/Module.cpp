// The in-process server DrawerServiceB.so: one apartment class factory for the drawer service
// object and the four module entries.
#include "drawer/CSoDrawerCtl.h"
#include "drawer/ServiceIdentity.h"
#include "platform/com/Registration.h"
#include "posshared/ServerModule.h"

namespace {

const CSoRuntimeClass kDrawerClass = {"CSoDrawerCtl", &posshared::createServiceObject<drawer::CSoDrawerCtl>};
COleObjectFactoryApart g_factory(drawer::kDrawerClassId, &kDrawerClass, FALSE, drawer::kDrawerProgId);
const plat::com::ClassEntry kClasses[] = {{&drawer::kDrawerClassId, &g_factory}};
const posshared::ServerIdentity kIdentity = {drawer::kDrawerClassId, drawer::kDrawerProgId,
                                             drawer::kDescriptionResource};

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
