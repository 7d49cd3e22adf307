#include "packagestub/UnZipDll.h"

#include "outside/UnZip/UnZip.h"
#include "platform/base/Module.h"

#include <atomic>
#include <string>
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

std::string unzipFailureText(int code, DWORD lastError)
{
    switch (code) {
    case kUnzipLoadFailed: return "the unzip library does not load";
    case kUnzipNoEntry: return "the unzip library has no Wiz_SingleEntryUnzip";
    case kUnzipNotLoaded: return "the unzip library was not loaded";
    case kUnzipNoArchive: return "no archive was named";
    case kUnzipFailed: break;
    default: return "code " + std::to_string(code);
    }
    const DWORD library = lastError >= kUnzipErrorBase ? lastError - kUnzipErrorBase : lastError;
    switch (library) {
    case UZ_NO_ARCHIVE: return "it is no ZIP archive (the unzip library cannot open it)";
    case UZ_BAD_ARCHIVE: return "the archive is damaged (the unzip library cannot read it)";
    case UZ_REFUSED:
        return "the unzip library refused an entry (a name outside its folder, a link or device, an encrypted "
               "entry, or one over the size limits)";
    case UZ_DISK: return "a file or folder could not be made in the package folder";
    default: return "the unzip library failed with its code " + std::to_string(library);
    }
}

}   // namespace packagestub
