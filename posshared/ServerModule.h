// The in-process server entries every service-object module shares: making the object for its class
// factory, and registering and unregistering the one apartment class the module serves. A module's
// source is its includes and one line:
//
//   POSSHARED_SERVICE_MODULE(drawer::CSoDrawerCtl, "CSoDrawerCtl", kDrawerClassId, kDrawerProgId,
//                            kDescriptionResource)
#pragma once

#include "platform/com/Automation.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Unknown.h"

#include <new>
#include <string>
#include <string_view>

namespace posshared {

// What a module writes into the registry for its class.
struct ServerIdentity {
    CLSID clsid;
    std::u16string_view progId;
    std::u16string_view description;
};

// The class factory's maker: a new service object through its dispatch face, or null without memory.
template <typename ServiceObject> IUnknown* createServiceObject()
{
    auto* so = new (std::nothrow) ServiceObject();
    return so ? static_cast<IDispatch*>(so) : nullptr;
}

// DllRegisterServer's work. `moduleAnchor` is an address inside the module, which names its path.
// A registration that did not happen is reported as SELFREG_E_CLASS: the class could not be found
// later.
HRESULT registerServer(const ServerIdentity& identity, const void* moduleAnchor);
// DllUnregisterServer's work: S_OK, or SELFREG_E_CLASS when the registry refused.
HRESULT unregisterServer(const ServerIdentity& identity);

// The module's one class: its run-time class, its apartment factory (both the device core's, which
// the factory registers itself with) and the class table DllGetClassObject looks in.
template <typename ServiceObject, typename RuntimeClass, typename Factory> class ServiceModule {
public:
    ServiceModule(const char* className, const ServerIdentity& identity)
        : m_identity(identity), m_class{className, &createServiceObject<ServiceObject>},
          m_factory(m_identity.clsid, &m_class, FALSE, std::u16string(m_identity.progId).c_str()),
          m_classes{{&m_identity.clsid, &m_factory}}
    {}
    ServiceModule(const ServiceModule&) = delete;
    ServiceModule& operator=(const ServiceModule&) = delete;

    HRESULT getClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv)
    {
        return plat::com::getClassObject(m_classes, clsid, riid, ppv);
    }
    const ServerIdentity& identity() const { return m_identity; }

private:
    ServerIdentity m_identity;
    RuntimeClass m_class;
    Factory m_factory;
    plat::com::ClassEntry m_classes[1];
};

}   // namespace posshared

// The module object and the four entries DllGetClassObject, DllCanUnloadNow, DllRegisterServer and
// DllUnregisterServer, expanded in the module's own source (after the device core's SoBase.h, whose
// CSoRuntimeClass and COleObjectFactoryApart it names), so that the module lock counted is the
// module's own.
#define POSSHARED_SERVICE_MODULE(ServiceObject, className, clsid, progId, description)                       \
    namespace {                                                                                              \
    ::posshared::ServiceModule<ServiceObject, CSoRuntimeClass, COleObjectFactoryApart>                       \
        g_serviceModule(className, ::posshared::ServerIdentity{clsid, progId, description});                 \
    }                                                                                                        \
    STDAPI DllGetClassObject(REFCLSID requested, REFIID iid, LPVOID* out)                                    \
    {                                                                                                        \
        return g_serviceModule.getClassObject(requested, iid, out);                                          \
    }                                                                                                        \
    STDAPI DllCanUnloadNow() { return ::plat::com::ModuleLock::canUnloadNow(); }                             \
    STDAPI DllRegisterServer()                                                                               \
    {                                                                                                        \
        return ::posshared::registerServer(g_serviceModule.identity(),                                       \
                                           reinterpret_cast<const void*>(&DllRegisterServer));               \
    }                                                                                                        \
    STDAPI DllUnregisterServer() { return ::posshared::unregisterServer(g_serviceModule.identity()); }
