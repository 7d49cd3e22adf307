// The component runtime of the process: initialisation per thread, creation of objects of
// in-process servers registered in HKEY_CLASSES_ROOT, the servers' unloading, and task memory.
//
// Objects are created and called on the caller's thread; there are no apartments to marshal
// between, so the registered threading model is recorded but not acted on. One runtime serves the
// whole process.
#pragma once

#include "platform/com/Unknown.h"

#include <string>
#include <vector>

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// S_OK for the first call on a thread, S_FALSE for a nested one, RPC_E_CHANGED_MODE when the thread
// was initialised in the other mode (that call is not counted).
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT OleInitialize(LPVOID reserved);
// When the last thread of the process leaves, servers that can be unloaded are unloaded.
void CoUninitialize();
void OleUninitialize();

// Needs an initialised thread (CO_E_NOTINITIALIZED). Only in-process servers exist: a request
// without CLSCTX_INPROC_SERVER finds nothing (REGDB_E_CLASSNOTREG). The server module is loaded
// only by the absolute path registered as InprocServer32's default value (CO_E_DLLNOTFOUND for a
// relative, missing or world-writable file, CO_E_ERRORINDLL when it has no DllGetClassObject).
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID serverInfo, REFIID riid, LPVOID* ppv);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID riid, LPVOID* ppv);
// Unloads every loaded server whose DllCanUnloadNow answers S_OK (a server without that export
// stays loaded).
void CoFreeUnusedLibraries();
void CoFreeUnusedLibrariesEx(DWORD unloadDelayMs, DWORD reserved);

LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);

namespace plat::com {

// Absolute paths of the server modules the runtime holds loaded.
std::vector<std::string> loadedServers();
bool isServerLoaded(const std::string& modulePath);
// Why the last CoGetClassObject / CoCreateInstance of this thread failed ("class {...} is not
// registered", "cannot load /x/y.so: ..."); empty after a success.
std::string lastCreateError();
// Why the module at `path` may not be loaded as a server ("server module /x/y.so is writable by
// everyone; refused"); empty when it may. The runtime and regsvr refuse by this one check.
std::string serverModuleRefusal(const std::string& path);

}   // namespace plat::com
