// Paths, the emulated machine's folders, and files.
//
// The machine root holds all machine state (registry hives, common application data, temp,...).
// It is $POSSUITE_ROOT, else $XDG_DATA_HOME/possuite/machine (~/.local/share/...) for a user, or
// /var/lib/possuite/machine for root. Paths are UTF-8 std::strings with '/' separators; wide
// callers convert at their boundary with toUtf16/toUtf8.
#pragma once

#include "platform/base/Types.h"
#include "platform/base/Sync.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class KnownFolder {
    MachineRoot,     // the root itself
    ProgramFiles,    // <root>/ProgramFiles
    CommonAppData,   // <root>/ProgramData
    UserData,        // <root>/Users/<user>/AppData
    Temp,            // <root>/Temp, private to the user (0700)
    System,          // <root>/Windows/System32
    Private,         // <root>/private: named objects, locks (0700, or 0770 for the service group)
};

// Path helpers (never string concatenation with '\\'). joinPath keeps b below a even when b
// begins with '/'.
std::string joinPath(std::string_view a, std::string_view b);
std::string parentPath(std::string_view p);
std::string fileName(std::string_view p);
std::string extension(std::string_view p);   // ".ini", with the dot, or ""
std::string stem(std::string_view p);
bool isAbsolutePath(std::string_view p);
// Turns a Windows-style relative name ("LANG\\0409.DAT") into '/' form; refuses drive letters and
// UNC names (returns empty).
std::string fromWindowsPath(std::string_view p);

// The machine root, created on first use.
std::string machineRoot();
// Re-reads POSSUITE_ROOT (tests that set it after start-up).
void resetMachineRoot();
// A known folder, created (with its mode) if missing.
std::string knownFolder(KnownFolder which);
// The folder of the running executable.
std::string programFolder();
// The folder of the module (shared object or executable) that contains addressInModule.
std::string moduleFolder(const void* addressInModule);
std::string modulePath(const void* addressInModule);

// Resolves each component of p without regard to case when the exact name does not exist, as the
// system's file names are compared. Returns the existing path, or nullopt.
std::optional<std::string> resolveNoCase(std::string_view p);
// resolveNoCase(p) when it exists; else the exact file name in its folder resolved without regard
// to case (for creating a new file with the exact name); else p itself.
std::string resolveForOpen(std::string_view p);

// A name made from outside data (printer reply, registry or INI text, device name): only letters,
// digits, '.', '_' and '-', not empty, not "." or "..".
bool isSafeName(std::string_view name);
bool isSafeName(std::u16string_view name);
// joinPath(folder, name) when name is safe; nullopt otherwise.
std::optional<std::string> safeChild(std::string_view folder, std::string_view name);

// Files.
bool fileExists(std::string_view p);
bool directoryExists(std::string_view p);
bool createDirectories(std::string_view p, unsigned mode = 0755);
bool removeFile(std::string_view p);
bool removeTree(std::string_view p);
std::optional<std::string> readFile(std::string_view p);   // bytes
std::optional<std::vector<std::uint8_t>> readFileBytes(std::string_view p);
// Writes the whole file atomically (a temporary beside it, fsync, rename). An existing file keeps
// its mode (mode is for a new one); the world-write bit is never set; a link in place of the file
// is replaced, not written through. Returns false on error with errno-based last-error set; the
// old file is then untouched.
bool writeFileAtomic(std::string_view p, std::string_view bytes, unsigned mode = 0644);
std::vector<std::string> listDirectory(std::string_view p);   // names, sorted, no . or ..

// Creates a new file exclusively, with an unpredictable name, in the private temporary folder (or
// in folder when given). Returns the path; the file exists and is empty, mode 0600. prefix and
// suffix may hold only letters, digits, '.', '_' and '-'.
std::optional<std::string> createTempFile(std::string_view prefix, std::string_view suffix = "",
                                          std::string_view folder = "");
// A new private folder (0700) with an unpredictable name.
std::optional<std::string> createTempFolder(std::string_view prefix);

// Whether the process has administrator rights: effective root, or membership in the
// administrators group (POSSUITE_ADMIN_GROUP, default "lpadmin").
bool isAdministrator();
// The user name, and the environment variable helpers that never return null.
std::string userName();
std::string getEnv(const char* name, std::string_view fallback = "");

// The last-error value for an errno (ENOENT -> ERROR_FILE_NOT_FOUND, EACCES ->
// ERROR_ACCESS_DENIED, ...), for every part that reports file-system failures.
DWORD win32ErrorFromErrno(int e);

}   // namespace plat

// Win32 face used by the suite's code.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);   // nullptr: the executable
DWORD GetTempPathW(DWORD size, LPWSTR buffer);                         // ends with '/'
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES sa);
BOOL DeleteFileW(LPCWSTR path);
DWORD GetFileAttributesW(LPCWSTR path);
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
