// The outside libraries the service loads by itself (the tone converter's, the firmware library)
// come from one place only: the folder of the module that holds the service, never a folder that
// configuration names. A library counts only when it is a regular file (not a link) that neither
// group nor others may write, so that nobody but its owner can put other code in its place.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace printerkit {

// The folder of the module holding this code (the service module, or a test program).
std::string ServiceModuleFolder();

// Loads `name` from the absolute `folder`; null when the folder is empty or relative, the file is
// missing, a link or not a regular file, writable by group or others, or does not load.
HMODULE LoadTrustedLibrary(const std::string& folder, const char* name);

}   // namespace printerkit
