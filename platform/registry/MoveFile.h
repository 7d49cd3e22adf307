// Moving and deleting files at the next restart: MoveFileExW with MOVEFILE_DELAY_UNTIL_REBOOT adds
// the pair (source, target; an empty target deletes) to the REG_MULTI_SZ value
// PendingFileRenameOperations of HKLM SYSTEM\CurrentControlSet\Control\Session Manager, as the
// system keeps them. The emulated machine never restarts; the value is the record. Without the flag
// the file is renamed at once (MOVEFILE_REPLACE_EXISTING to replace a target).
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x4;

// Needs write access to the key (an administrator) for the delayed form.
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags);
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);

namespace plat {

constexpr const char16_t* kSessionManagerKey = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
// The recorded pairs, flat: source, target, source, target, ... (UTF-8).
std::vector<std::string> pendingFileRenames();

}   // namespace plat
