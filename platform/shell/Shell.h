// The shell's calls: the machine's special folders by their CSIDL numbers. The folders are those of
// plat::knownFolder (created on first use) in the machine root, and <root>/ProgramFilesX86 for the
// 32-bit programs' folder. Paths are handed out as UTF-16 Linux paths.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string>

using HRESULT_SH = LONG;

constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_PROGRAM_FILESX86 = 0x002a;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// path: a buffer of MAX_PATH (260) characters. S_OK (0); E_INVALIDARG for an unknown folder or no
// buffer; E_FAIL (0x80004005) when the path would not fit (the buffer is then empty).
LONG SHGetFolderPathW(void* window, int csidl, HANDLE token, DWORD flags, LPWSTR path);

// The shell's file operation: only deleting is built (FO_DELETE), of every path of the
// double-zero-terminated list pFrom, each with everything below it, without following links
// (plat::removeTree); there is no recycle bin and no dialog. 0 on success, else the first failing
// path's error (ERROR_FILE_NOT_FOUND for a missing path; the others are still attempted).
constexpr UINT FO_MOVE = 1;
constexpr UINT FO_COPY = 2;
constexpr UINT FO_DELETE = 3;
constexpr UINT FO_RENAME = 4;
constexpr WORD FOF_SILENT = 0x0004;
constexpr WORD FOF_NOCONFIRMATION = 0x0010;
constexpr WORD FOF_ALLOWUNDO = 0x0040;
constexpr WORD FOF_NOERRORUI = 0x0400;
struct SHFILEOPSTRUCTW {
    void* hwnd;
    UINT wFunc;
    LPCWSTR pFrom;
    LPCWSTR pTo;
    WORD fFlags;
    BOOL fAnyOperationsAborted;
    void* hNameMappings;
    LPCWSTR lpszProgressTitle;
};
int SHFileOperationW(SHFILEOPSTRUCTW* operation);

namespace plat {

// The folder a CSIDL number names, or nullopt.
std::optional<std::string> shellFolder(int csidl);

}   // namespace plat
