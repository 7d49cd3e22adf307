/*
 * Finds the service module's folder and loads a library from a folder only after checking its path
 * and file mode.
 */
#include "printerkit/parts/TrustedLibrary.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <sys/stat.h>

namespace printerkit {

std::string ServiceModuleFolder()
{
    return plat::moduleFolder(reinterpret_cast<const void*>(&LoadTrustedLibrary));
}

HMODULE LoadTrustedLibrary(const std::string& folder, const char* name)
{
    if (folder.empty() || folder[0] != '/') return nullptr;
    const std::string path = plat::joinPath(folder, name);
    struct stat st {};
    // lstat examines a link itself, where stat would follow it to a regular file and let it pass.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH)))
        return nullptr;
    return plat::loadModule(path);
}

}   // namespace printerkit
