// The in-process server entries every service-object module shares: making the object for its class
// factory, and registering and unregistering the one apartment class the module serves.
#pragma once

#include "platform/com/Unknown.h"

#include <new>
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

}   // namespace posshared
