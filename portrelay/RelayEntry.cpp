// PortRelay.so: ConnectDll and the registration of the relay's key. With the link hub service
// installed, ConnectDll goes to the port library the key's "QVP" value names; otherwise the
// caller gets the relay's standard port object.
#include "portrelay/CPortStandard.h"
#include "portrelay/RelayKey.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"

#include <new>
#include <string>

#define RELAY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void moduleAnchor() {}

bool linkHubInstalled()
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    SC_HANDLE service = OpenServiceW(manager, portrelay::kLinkHubService, SERVICE_QUERY_STATUS);
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return service != nullptr;
}

// The forward library's file name: a plain name in the relay's folder, or empty.
std::string forwardLibraryName()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char16_t value[261] = {};
    DWORD type = 0, size = sizeof value - sizeof(char16_t);
    const LSTATUS r = RegQueryValueExW(key, u"QVP", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ) return {};
    return plat::toUtf8(std::u16string(value));
}

}   // namespace

RELAY_EXPORT int DllRegisterServer()
{
    HKEY key = nullptr;
    const LSTATUS opened = RegCreateKeyExW(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (opened != ERROR_SUCCESS) return static_cast<int>(opened);
    // Every value is written; the result is the first failing write's.
    LSTATUS result = ERROR_SUCCESS;
    for (const auto& v : portrelay::kRelayValues) {
        const std::u16string data = v.library;
        const LSTATUS r = RegSetValueExW(key, v.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                         static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
        if (r != ERROR_SUCCESS && result == ERROR_SUCCESS) result = r;
    }
    RegCloseKey(key);
    return static_cast<int>(result);
}

RELAY_EXPORT int DllUnregisterServer()
{
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, 0, KEY_SET_VALUE, &key);
    if (opened != ERROR_SUCCESS) return static_cast<int>(opened);
    for (const auto& v : portrelay::kRelayValues) RegDeleteValueW(key, v.name);
    RegCloseKey(key);
    return static_cast<int>(RegDeleteKeyW(HKEY_LOCAL_MACHINE, portrelay::kRelayKey));
}

RELAY_EXPORT int ConnectDll(CPortDllEvents* events, CPortInterface** port)
{
    if (linkHubInstalled()) {
        // Only a plain file name in the relay's own folder is loaded.
        const std::string name = forwardLibraryName();
        HMODULE library = name.empty() ? nullptr
                                       : plat::loadModuleFromFolder(
                                             plat::moduleFolder(reinterpret_cast<const void*>(&moduleAnchor)), name);
        if (!library) return PORT_E_LIBRARY;
        auto connect = plat::symbol<ConnectDll_t>(library, "ConnectDll");
        if (!connect) {
            FreeLibrary(library);
            return PORT_E_LIBRARY;
        }
        const int r = connect(events, port);
        // The port object lives in the library: it stays loaded while one was handed out.
        if (r != PORT_OK || !port) FreeLibrary(library);
        return r;
    }
    auto* standard = new (std::nothrow)
        portrelay::CPortStandard(plat::moduleFolder(reinterpret_cast<const void*>(&moduleAnchor)));
    if (!standard) return PORT_E_RESOURCE;
    if (const int r = standard->Initialise(events); r != PORT_OK) {
        delete standard;
        return r;
    }
    if (!port) {
        delete standard;
        return PORT_E_ARGUMENT;
    }
    *port = standard;
    return PORT_OK;
}
