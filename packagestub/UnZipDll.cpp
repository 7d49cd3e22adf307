#include "packagestub/UnZipDll.h"

#include "outside/UnZip/UnZip.h"
#include "platform/base/Module.h"

#include <atomic>
#include <string_view>

namespace packagestub {

namespace {

std::atomic<std::uint64_t> g_total{0};

int print(const char*, unsigned long length) { return static_cast<int>(length); }
int replace(const char*) { return 1; }
std::uint64_t message(const char*, std::uint64_t inflatedSize) { return g_total += inflatedSize; }

}   // namespace

CUnZipDll::CUnZipDll() { g_total = 0; }

CUnZipDll::~CUnZipDll() { Unload(); }

std::uint64_t CUnZipDll::totalBytes() { return g_total; }

int CUnZipDll::Load(const void* library, std::size_t size)
{
    Unload();
    if (!library || size == 0) return kUnzipLoadFailed;
    m_module = plat::loadModuleFromMemory(std::string_view(static_cast<const char*>(library), size), "UnZip.so");
    if (!m_module) return kUnzipLoadFailed;
    m_entry = reinterpret_cast<void*>(GetProcAddress(m_module, "Wiz_SingleEntryUnzip"));
    if (!m_entry) {
        Unload();
        return kUnzipNoEntry;
    }
    return kUnzipOk;
}

int CUnZipDll::Unzip(const char* archive, const char* folder)
{
    if (!m_module || !m_entry) return kUnzipNotLoaded;
    if (!archive || !folder) return kUnzipNoArchive;
    UzpOptions options{};
    options.structVersion = kUzpOptionsVersion;
    options.quiet = 1;
    options.restoreDirectories = 1;
    options.overwriteAll = 1;
    options.archive = archive;
    options.folder = folder;
    UzpCallbacks callbacks{};
    callbacks.structLength = sizeof callbacks;
    callbacks.print = print;
    callbacks.replace = replace;
    callbacks.message = message;
    const int r = reinterpret_cast<Wiz_SingleEntryUnzip_t>(m_entry)(0, nullptr, 0, nullptr, &options, &callbacks);
    if (r == 0) return kUnzipOk;
    SetLastError(kUnzipErrorBase + static_cast<DWORD>(r));
    return kUnzipFailed;
}

BOOL CUnZipDll::Unload()
{
    m_entry = nullptr;
    if (!m_module) return TRUE;
    const BOOL ok = FreeLibrary(m_module);
    m_module = nullptr;
    return ok;
}

}   // namespace packagestub
