// regsvr: registers an in-process server module by running its DllRegisterServer, or removes the
// registration with DllUnregisterServer.
//
//   regsvr [/u] [/s] MODULE.so
//
// A relative MODULE is taken against the current folder; the module is then loaded by that absolute
// path. Exit codes: 0 done, 1 bad arguments, 2 the runtime could not start, 3 the module does not
// load (or is refused: missing, or writable by everyone), 4 the entry point is missing, 5 the entry point reported a failure
// (an answer other than 0: a failed HRESULT, or a positive system error code as some modules give).
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Runtime.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: regsvr [/u] [/s] MODULE\n"
                 "  registers the in-process server MODULE (runs its DllRegisterServer)\n"
                 "  /u  removes the registration instead (DllUnregisterServer)\n"
                 "  /s  prints nothing on success\n");
}

std::string absolute(const std::string& path)
{
    if (plat::isAbsolutePath(path)) return path;
    std::string cwd(4096, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) return {};
    cwd.resize(std::char_traits<char>::length(cwd.c_str()));
    return plat::joinPath(cwd, path);
}

}   // namespace

int main(int argc, char** argv)
{
    bool unregister = false, silent = false;
    std::string module;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (plat::equalsNoCase(std::string_view(a), "/u") || a == "-u")
            unregister = true;
        else if (plat::equalsNoCase(std::string_view(a), "/s") || a == "-s")
            silent = true;
        else if (a == "/?" || a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && (a[0] == '-' || (a[0] == '/' && a.size() == 2))) {
            std::fprintf(stderr, "regsvr: unknown option %s\n", a.c_str());
            usage();
            return 1;
        } else if (module.empty())
            module = a;
        else {
            std::fprintf(stderr, "regsvr: only one module at a time (got %s and %s)\n", module.c_str(),
                         a.c_str());
            return 1;
        }
    }
    if (module.empty()) {
        usage();
        return 1;
    }
    const std::string path = absolute(module);
    if (path.empty()) {
        std::fprintf(stderr, "regsvr: cannot tell the current folder to locate %s\n", module.c_str());
        return 1;
    }
    if (FAILED(CoInitialize(nullptr))) {
        std::fprintf(stderr, "regsvr: the component runtime did not start\n");
        return 2;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // Loading runs the module's code; what the runtime would refuse to load later is refused here.
    if (std::string why = plat::com::serverModuleRefusal(path); !why.empty()) {
        std::fprintf(stderr, "regsvr: %s\n", why.c_str());
        CoUninitialize();
        return 3;
    }
    HMODULE m = plat::loadModule(path);
    if (!m) {
        std::fprintf(stderr, "regsvr: %s\n", plat::lastModuleError().c_str());
        CoUninitialize();
        return 3;
    }
    auto fn = plat::symbol<HRESULT (*)()>(m, entry);
    if (!fn) {
        std::fprintf(stderr, "regsvr: %s has no entry point %s\n", path.c_str(), entry);
        FreeLibrary(m);
        CoUninitialize();
        return 4;
    }
    HRESULT hr = fn();
    FreeLibrary(m);
    CoUninitialize();
    // A registration that failed (or read nothing) on a damaged hive names the file, which the
    // module's result code cannot.
    for (const auto& d : plat::registryDamage())
        std::fprintf(stderr, "regsvr: %s\n", plat::describeRegistryDamage(d).c_str());
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s in %s failed with %s\n", entry, path.c_str(),
                     plat::com::describeHresult(hr).c_str());
        return 5;
    }
    // Some modules answer with a system error code, where 2 is "file not found" (no registration
    // to remove), not a success.
    if (hr != S_OK) {
        std::fprintf(stderr, "regsvr: %s in %s answered %ld, not 0: the module reports a failure%s\n", entry,
                     path.c_str(), static_cast<long>(hr),
                     unregister && hr == 2 ? " (2: there was no registration to remove)" : "");
        return 5;
    }
    if (!silent) std::printf("%s in %s succeeded.\n", entry, path.c_str());
    return 0;
}
