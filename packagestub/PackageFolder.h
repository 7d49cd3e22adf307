// What both installers do with their private package folder: write a resource into it, mark what is
// below it for deletion at the next restart, and delete it.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

namespace packagestub {

// A new private folder (0700) below the temporary folder: "ZRW6" and an unpredictable suffix,
// made exclusively. Empty with the error in *error when none can be made.
std::string makePackageFolder(DWORD* error);
// Writes bytes to a new file (exclusive, 0600). 0, the system error code, or 112 for a short write.
DWORD writeNewFile(const std::string& path, std::string_view bytes);
// The resource's bytes (type "ZIP"), or an empty view with the last error set.
std::string_view zipResource(int id);
// Marks every file below the folder, and the folder itself, for deletion at the next restart (depth
// first, each made writable first). Links are marked, never followed.
void markForDeletionAtRestart(const std::string& folder);
// Deletes the folder and everything below it through the shell's file operation (silent).
void deleteFolder(const std::string& folder);

}   // namespace packagestub
