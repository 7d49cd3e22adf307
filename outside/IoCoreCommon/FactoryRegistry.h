// The apartment class factories of a core's service modules: each factory object registers itself;
// a module's DllGetClassObject finds its class here and its registration entries are written for
// the factories that live in that module. One registry per core module.
#pragma once

#include "platform/com/Unknown.h"

#include <string>

namespace plat::com {
class ClassFactoryBase;
}

namespace iocore {

void addFactory(plat::com::ClassFactoryBase* factory, const CLSID& clsid, const std::u16string& progId);
void removeFactory(plat::com::ClassFactoryBase* factory);
HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv);
// Writes (or removes) the in-process server entries of the factories whose objects live in the
// module containing moduleAddress.
HRESULT updateRegistryAll(bool registering, const void* moduleAddress);

}   // namespace iocore
