// Seams for the registry's own tests.
#pragma once

#include "platform/registry/Registry.h"

#include <string>

namespace plat::reg {

// Called after a hive's new text is written and synced, before it replaces the old file (a test
// ends its process there to play a crash in the middle of a write). nullptr: none.
void setBeforeReplaceHook(void (*hook)());
// The size a hive file may reach, in place of kMaxHiveBytes, so that a test meets the limit without
// writing 64 MiB; 0 restores kMaxHiveBytes.
void setHiveLimitForTesting(size_t bytes);
// The file that holds the hive of a predefined root.
std::string hiveFilePath(HKEY root);

}   // namespace plat::reg
