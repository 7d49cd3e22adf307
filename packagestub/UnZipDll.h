// The unzip library the installers carry, bound at run time: loaded from its bytes (a resource of
// the program) through a sealed memory file, never from a file written beside the archive, and
// asked to extract one whole archive into a folder.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace packagestub {

// Codes of Load and Unzip.
constexpr int kUnzipOk = 0;
constexpr int kUnzipLoadFailed = 15;     // the library could not be loaded
constexpr int kUnzipNoEntry = 16;        // it has no Wiz_SingleEntryUnzip
constexpr int kUnzipNotLoaded = 17;      // Unzip before a successful Load
constexpr int kUnzipNoArchive = 18;      // no archive path
constexpr int kUnzipFailed = 19;         // the library failed; last error 0x10000000 + its code
constexpr DWORD kUnzipErrorBase = 0x10000000u;

// What a code of Load or Unzip means, for a person: lastError is the last error Unzip left (the
// library's own code for kUnzipFailed).
std::string unzipFailureText(int code, DWORD lastError);

class CUnZipDll {
public:
    CUnZipDll();
    ~CUnZipDll();
    CUnZipDll(const CUnZipDll&) = delete;
    CUnZipDll& operator=(const CUnZipDll&) = delete;

    // Unloads any library first.
    int Load(const void* library, std::size_t size);
    // Paths are UTF-8, as the file functions take them. Existing files are replaced without a question.
    int Unzip(const char* archive, const char* folder);
    // TRUE also when nothing was loaded.
    BOOL Unload();

    // What the library reported extracting since the last CUnZipDll was made.
    static std::uint64_t totalBytes();

private:
    HMODULE m_module = nullptr;
    void* m_entry = nullptr;
};

}   // namespace packagestub
