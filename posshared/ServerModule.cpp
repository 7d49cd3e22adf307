/*
 * Writes and removes a module's registry entry through platform/com, reducing every failure code
 * to SELFREG_E_CLASS.
 */
#include "posshared/ServerModule.h"

#include "platform/base/Path.h"
#include "platform/com/Registration.h"

#include <string>

namespace posshared {

HRESULT registerServer(const ServerIdentity& identity, const void* moduleAnchor)
{
    plat::com::InprocServerEntry e;
    e.clsid = identity.clsid;
    // The identity holds only views, so the entry gets strings of its own.
    e.progId = std::u16string(identity.progId);
    e.description = std::u16string(identity.description);
    e.modulePath = plat::modulePath(moduleAnchor);
    e.threadingModel = u"Apartment";
    HRESULT hr = plat::com::registerInprocServer(e);
    // Any other success code, such as S_FALSE, becomes S_OK.
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterServer(const ServerIdentity& identity)
{
    HRESULT hr = plat::com::unregisterInprocServer(identity.clsid, identity.progId);
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_CLASS;
}

}   // namespace posshared
