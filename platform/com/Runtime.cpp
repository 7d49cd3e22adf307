#include "platform/com/Runtime.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/Registration.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

// The runtime's state: one per process, as this library is one shared object that every module
// of the process uses.
namespace plat::com::detail {

using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using DllCanUnloadNowFn = HRESULT (*)();

struct LoadedServer {
    std::string path;
    HMODULE module = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

struct RuntimeState {
    std::recursive_mutex mutex;
    std::vector<LoadedServer> servers;
    LONG initializedThreads = 0;
};

struct ThreadState {
    LONG initCount = 0;
    DWORD mode = COINIT_APARTMENTTHREADED;
    std::string lastError;
};

}   // namespace plat::com::detail

namespace {

plat::com::detail::RuntimeState* runtimeState()
{
    // Never destroyed: servers may still be released from other modules' destructors at exit.
    static auto* state = new plat::com::detail::RuntimeState;
    return state;
}

plat::com::detail::ThreadState* threadState()
{
    thread_local plat::com::detail::ThreadState state;
    return &state;
}

}   // namespace

using plat::com::detail::LoadedServer;

namespace {

void setError(std::string text) { threadState()->lastError = std::move(text); }

void freeServers(std::vector<LoadedServer> servers)
{
    for (auto& s : servers) FreeLibrary(s.module);
}

void freeUnused()
{
    auto* rt = runtimeState();
    std::vector<LoadedServer> unload;
    {
        std::lock_guard lock(rt->mutex);
        auto& list = rt->servers;
        for (auto it = list.begin(); it != list.end();) {
            if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
                unload.push_back(std::move(*it));
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: a module's destructors may release objects of other servers.
    freeServers(std::move(unload));
}

}   // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit)
{
    auto* ts = threadState();
    DWORD mode = (coInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
    if (ts->initCount > 0) {
        if (ts->mode != mode) return RPC_E_CHANGED_MODE;
        ++ts->initCount;
        return S_FALSE;
    }
    ts->mode = mode;
    ts->initCount = 1;
    auto* rt = runtimeState();
    std::lock_guard lock(rt->mutex);
    ++rt->initializedThreads;
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
HRESULT OleInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize()
{
    auto* ts = threadState();
    if (ts->initCount <= 0) return;
    if (--ts->initCount > 0) return;
    auto* rt = runtimeState();
    bool last;
    {
        std::lock_guard lock(rt->mutex);
        last = --rt->initializedThreads == 0;
    }
    if (last) freeUnused();
}

void OleUninitialize() { CoUninitialize(); }

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID, REFIID riid, LPVOID* ppv)
{
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    const std::string id = plat::com::guidToUtf8(clsid);
    if (threadState()->initCount <= 0) {
        setError("the thread has not initialised the component runtime");
        return CO_E_NOTINITIALIZED;
    }
    if (!(clsContext & CLSCTX_INPROC_SERVER)) {
        setError("class " + id + " is available only as an in-process server");
        return REGDB_E_CLASSNOTREG;
    }
    std::optional<std::string> path = plat::com::registeredServerPath(clsid);
    if (!path) {
        setError("class " + id + " is not registered");
        return REGDB_E_CLASSNOTREG;
    }
    auto* rt = runtimeState();
    std::lock_guard lock(rt->mutex);
    auto it = std::find_if(rt->servers.begin(), rt->servers.end(),
                           [&](const LoadedServer& s) { return s.path == *path; });
    if (it == rt->servers.end()) {
        if (std::string why = plat::com::serverModuleRefusal(*path); !why.empty()) {
            setError("class " + id + ": " + why);
            return CO_E_DLLNOTFOUND;
        }
        HMODULE m = plat::loadModule(*path);
        if (!m) {
            setError("class " + id + ": " + plat::lastModuleError());
            return CO_E_DLLNOTFOUND;
        }
        LoadedServer s;
        s.path = *path;
        s.module = m;
        s.getClassObject = plat::symbol<plat::com::detail::DllGetClassObjectFn>(m, "DllGetClassObject");
        s.canUnloadNow = plat::symbol<plat::com::detail::DllCanUnloadNowFn>(m, "DllCanUnloadNow");
        if (!s.getClassObject) {
            FreeLibrary(m);
            setError("class " + id + ": " + *path + " has no DllGetClassObject");
            return CO_E_ERRORINDLL;
        }
        rt->servers.push_back(std::move(s));
        it = rt->servers.end() - 1;
    }
    // The lock is re-entrant, so a server may create other objects from DllGetClassObject.
    HRESULT hr = it->getClassObject(clsid, riid, ppv);
    if (FAILED(hr)) {
        *ppv = nullptr;
        setError("class " + id + ": DllGetClassObject failed with " +
                 plat::format("0x%08X", static_cast<unsigned>(hr)));
        return hr;
    }
    setError({});
    return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, clsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    if (!factory) {
        setError("class " + plat::com::guidToUtf8(clsid) + ": no class factory");
        return E_UNEXPECTED;
    }
    hr = factory->CreateInstance(outer, riid, ppv);
    factory->Release();
    if (FAILED(hr)) {
        *ppv = nullptr;
        setError("class " + plat::com::guidToUtf8(clsid) + ": CreateInstance failed with " +
                 plat::format("0x%08X", static_cast<unsigned>(hr)));
    }
    return hr;
}

void CoFreeUnusedLibraries() { freeUnused(); }
void CoFreeUnusedLibrariesEx(DWORD, DWORD) { freeUnused(); }

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size ? size : 1); }
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) { return std::realloc(block, size ? size : 1); }
void CoTaskMemFree(LPVOID block) { std::free(block); }

namespace plat::com {

std::vector<std::string> loadedServers()
{
    auto* rt = runtimeState();
    std::lock_guard lock(rt->mutex);
    std::vector<std::string> paths;
    for (const auto& s : rt->servers) paths.push_back(s.path);
    return paths;
}

bool isServerLoaded(const std::string& modulePath)
{
    auto paths = loadedServers();
    return std::find(paths.begin(), paths.end(), modulePath) != paths.end();
}

std::string lastCreateError() { return threadState()->lastError; }

std::string serverModuleRefusal(const std::string& path)
{
    // A relative path would be searched for, and could find another module than the one meant.
    if (!plat::isAbsolutePath(path)) return "server path \"" + path + "\" is not absolute; refused";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return "server module " + path + " does not exist";
    // Anyone could have replaced a module that everyone may write.
    if (st.st_mode & S_IWOTH) return "server module " + path + " is writable by everyone; refused";
    return {};
}

}   // namespace plat::com
