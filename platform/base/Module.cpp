/*
 * Puts dlopen, dlsym and dlclose behind Windows-style module calls; an HMODULE is the dlopen
 * handle itself. Loads by path, by configured name and through LoadLibrary all end in loadModule,
 * while loadModuleFromMemory opens its own memory file. A failed load leaves through refuse, which
 * sets the thread's error text and the last error together. The descriptors of memory files stay
 * in one table, guarded by g_memoryMutex, until FreeLibrary finds their module gone.
 */
#include "platform/base/Module.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local std::string t_lastModuleError;

// Returns nullptr so that a loader can fail in one statement. A later load that succeeds does not
// clear the text, so read it only after a failure.
HMODULE refuse(DWORD error, std::string text)
{
    t_lastModuleError = std::move(text);
    SetLastError(error);
    return nullptr;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The memory files of modules loaded from memory, kept open while the module is loaded: the loader
// knows a module by its path, and a descriptor number given back could name the next one.
std::mutex g_memoryMutex;
// The callers hold g_memoryMutex. The map is never destroyed, so a FreeLibrary that runs from a
// static destructor can still use it.
std::map<void*, int>& memoryFiles()
{
    static auto* files = new std::map<void*, int>();
    return *files;
}

}   // namespace

HMODULE LoadLibraryW(LPCWSTR absolutePath)
{
    if (!absolutePath) return refuse(ERROR_INVALID_PARAMETER, "no module path given");
    return plat::loadModule(plat::toUtf8(absolutePath));
}

HMODULE LoadLibraryA(LPCSTR absolutePath)
{
    if (!absolutePath) return refuse(ERROR_INVALID_PARAMETER, "no module path given");
    return plat::loadModule(absolutePath);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Lookup by ordinal (a small integer in place of the name) does not exist here.
    if (!name || reinterpret_cast<std::uintptr_t>(name) < 0x10000 || !*name) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    dlerror();
    void* p = dlsym(reinterpret_cast<void*>(module), name);
    // A symbol that exists with a null address is reported as not found too.
    if (!p) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(p);
}

BOOL FreeLibrary(HMODULE module)
{
    if (!module || dlclose(reinterpret_cast<void*>(module)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_memoryMutex);
    auto it = memoryFiles().find(reinterpret_cast<void*>(module));
    if (it != memoryFiles().end()) {
        // The file stays while another load still holds the module (a no-load open finds it).
        void* still = dlopen(("/proc/self/fd/" + std::to_string(it->second)).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (still) {
            // The no-load open took a reference of its own; this gives it back.
            dlclose(still);
        } else {
            ::close(it->second);
            memoryFiles().erase(it);
        }
    }
    return TRUE;
}

namespace plat {

// An embedded zero is refused because c_str() would end the path there, and another file than the
// one named would be loaded.
HMODULE loadModule(const std::string& absolutePath)
{
    // A bare or relative name would make the loader search folders we do not control.
    if (absolutePath.empty() || absolutePath.find('\0') != std::string::npos || !isAbsolutePath(absolutePath))
        return refuse(ERROR_INVALID_NAME,
                      "refused to load " + quoted(absolutePath) + ": not an absolute path");
    // Looked at before dlopen for a plain reason in the error text, and because opening a FIFO
    // could block.
    struct stat st;
    if (::stat(absolutePath.c_str(), &st) != 0)
        return refuse(ERROR_MOD_NOT_FOUND, "cannot open " + absolutePath + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(ERROR_MOD_NOT_FOUND, "cannot open " + absolutePath + ": not a file");
    dlerror();
    // RTLD_NOW makes a missing function fail the load here and not at its first call. RTLD_LOCAL
    // keeps the module's symbols out of the lookups of modules loaded later.
    void* h = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // dlerror hands out its text once and then clears it, so it is called a single time and
        // kept.
        const char* why = dlerror();
        return refuse(ERROR_MOD_NOT_FOUND,
                      "cannot load " + absolutePath + ": " + (why ? why : "unknown reason"));
    }
    return reinterpret_cast<HMODULE>(h);
}

// The first checks on the name give a more exact reason than isSafeName could. The one for ".."
// also refuses names such as "a..b", which isSafeName accepts.
HMODULE loadModuleFromFolder(const std::string& folder, std::string_view configuredName)
{
    if (!isAbsolutePath(folder))
        return refuse(ERROR_INVALID_NAME,
                      "refused module folder " + quoted(folder) + ": not an absolute path");
    if (configuredName.find('/') != std::string_view::npos ||
        configuredName.find('\\') != std::string_view::npos)
        return refuse(ERROR_INVALID_NAME,
                      "refused module name " + quoted(configuredName) + ": it contains a separator");
    if (configuredName.find("..") != std::string_view::npos)
        return refuse(ERROR_INVALID_NAME,
                      "refused module name " + quoted(configuredName) + ": it contains \"..\"");
    if (!isSafeName(configuredName))
        return refuse(ERROR_INVALID_NAME,
                      "refused module name " + quoted(configuredName) +
                          ": only letters, digits, '.', '_' and '-' are allowed");
    // Configuration names the libraries as the system knows them; they are built as .so files.
    std::string name(configuredName);
    // "Engine.DLL" becomes "Engine.so"; a name that is just ".dll" is left alone.
    if (name.size() > 4 && equalsNoCase(std::string_view(name).substr(name.size() - 4), ".dll"))
        name.replace(name.size() - 4, 4, ".so");
    // When no entry matches, resolveForOpen still returns a path, and loadModule reports it as
    // missing.
    return loadModule(resolveForOpen(joinPath(folder, name)));
}

HMODULE loadModuleFromMemory(std::string_view bytes, const std::string& name)
{
    // Without MFD_ALLOW_SEALING the file would refuse the seals added below.
    const int fd = ::memfd_create(name.empty() ? "module" : name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return refuse(ERROR_MOD_NOT_FOUND, "cannot make a memory file for " + name + ": " + std::strerror(errno));
    // write may take only part of the bytes, so each round goes on from where the last one ended.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ::close(fd);
            return refuse(ERROR_MOD_NOT_FOUND, "cannot fill the memory file for " + name);
        }
        done += static_cast<size_t>(w);
    }
    // Sealed only after the filling, since F_SEAL_WRITE refuses later writes. F_SEAL_SEAL fixes
    // the set of seals itself.
    if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return refuse(ERROR_MOD_NOT_FOUND, "cannot seal the memory file for " + name);
    }
    dlerror();
    void* h = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        ::close(fd);
        return refuse(ERROR_MOD_NOT_FOUND, "cannot load " + name + " from memory: " + (why ? why : "unknown reason"));
    }
    std::lock_guard<std::mutex> lock(g_memoryMutex);
    auto [it, added] = memoryFiles().emplace(h, fd);
    if (!added) ::close(fd);   // already loaded from memory: the first file stays
    return reinterpret_cast<HMODULE>(h);
}

// A module loaded from memory gives its /proc/self/fd path. The result is empty for a null module
// and for one the loader has no name for.
std::string modulePathOf(HMODULE m)
{
    if (!m) return {};
    struct link_map* map = nullptr;
    if (dlinfo(reinterpret_cast<void*>(m), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    return map->l_name;
}

std::string lastModuleError() { return t_lastModuleError; }

}   // namespace plat
