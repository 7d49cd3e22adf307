// Loading shared objects. The suite loads libraries by absolute path only; a bare name, a relative
// path, or a name with separators that comes from configuration is refused.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

// Absolute paths only (ERROR_INVALID_NAME otherwise); ERROR_MOD_NOT_FOUND when the load fails,
// with the reason in plat::lastModuleError().
HMODULE LoadLibraryW(LPCWSTR absolutePath);
HMODULE LoadLibraryA(LPCSTR absolutePath);
#define LoadLibrary LoadLibraryW
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace plat {

HMODULE loadModule(const std::string& absolutePath);
// Loads a module that configuration names (a file name only, such as "SelfTestEngine.so") from the
// given folder. Names with a separator, "..", or unsafe characters are refused. The name is found
// without regard to case, and a configured "Name.dll" loads the "Name.so" that stands for it.
HMODULE loadModuleFromFolder(const std::string& folder, std::string_view configuredName);
// Typed symbol lookup: plat::symbol<int(*)(int)>(m, "Initialize").
template <typename Fn> Fn symbol(HMODULE m, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}
// Loads a module from bytes held in memory (a library a program carries as a resource): the bytes
// go to a sealed anonymous memory file, loaded through its descriptor, so that no file is written
// to a folder and loaded from there. name only labels the memory file. ERROR_MOD_NOT_FOUND when
// the load fails (the reason in lastModuleError()).
HMODULE loadModuleFromMemory(std::string_view bytes, const std::string& name);
// The path a loaded module came from.
std::string modulePathOf(HMODULE m);
// The text of the last failure of a load in this thread ("cannot open /x/y.so: No such file").
std::string lastModuleError();

}   // namespace plat
