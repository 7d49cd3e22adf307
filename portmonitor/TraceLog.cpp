/*
 * Formats trace lines and hands each to one of two sinks, picked by CRVDLog::Initialize: a trace
 * library loaded at run time, or the debug output. Before that choice, and again after Terminate,
 * lines are dropped. CRVDLog holds its lock around the mode and both sinks, which do no locking of
 * their own. The library's log is opened by the first line and closed by Flush, and the next line
 * opens it again.
 */
#include "portmonitor/TraceLog.h"

#include "portmonitor/CAutoLocker.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "portmonitor/Log.h"

namespace portmonitor {

namespace {

// Category 8 is not in the table below, so these lines carry the tag of its closing entry, "ZRW".
constexpr DWORD kTraceCategory = 8;
constexpr char kLibraryFolder[] = "TALVO/LinkHubService";
constexpr char kLibraryName[] = "DeviceTraceLib.dll";

struct CategoryTag {
    int category;
    const char16_t* tag;
};
constexpr CategoryTag kCategories[] = {
    {0, u"!!!"}, {1, u"API"}, {2, u"PRT"},  {3, u"CLI"},   {4, u"SRV"},
    {5, u"SPL"}, {6, u"PMT"}, {7, u"ZRW5"}, {999, u"---"}, {-1, u"ZRW"},
};

std::u16string formatLine(const char16_t* format, va_list args)
{
    std::u16string line = plat::vformatW(format, args);
    if (line.size() > kMaxLogLine) line.resize(kMaxLogLine);
    return line;
}

}   // namespace

const char16_t* TraceCategoryTag(DWORD category)
{
    if (category == 0) return kCategories[0].tag;
    // The -1 entry is what ends the search for an unlisted category, so it has to stay last;
    // category 5 stops earlier, at "SPL".
    size_t i = 1;
    while (kCategories[i].category != -1 && static_cast<DWORD>(kCategories[i].category) != category) ++i;
    return kCategories[i].tag;
}

int CLogOutputDebugString::Print(const void*, DWORD, const char16_t* text)
{
    if (!text) return -2;
    std::u16string line(text);
    if (line.size() > kMaxLogLine) line.resize(kMaxLogLine);
    OutputDebugStringW(line.c_str());
    return 0;
}

CLogLibraryWrapper::~CLogLibraryWrapper() { Unload(); }

bool CLogLibraryWrapper::Load()
{
    const std::string folder =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), kLibraryFolder);
    m_module = plat::loadModuleFromFolder(folder, kLibraryName);
    if (!m_module) return false;
    m_initialize = plat::symbol<InitializeFn>(m_module, "TrLog_Initialize");
    m_terminate = plat::symbol<TerminateFn>(m_module, "TrLog_Terminate");
    m_log = plat::symbol<LogFn>(m_module, "TrLog_Log");
    m_logData = plat::symbol<LogDataFn>(m_module, "TrLog_LogData");
    // All four entry points must bind or the module is released; the null m_module then keeps Log
    // and EndLog from using the pointers that were found.
    if (m_initialize && m_terminate && m_log && m_logData) return true;
    FreeLibrary(m_module);
    m_module = nullptr;
    return false;
}

void CLogLibraryWrapper::Log(DWORD category, const char16_t* text)
{
    if (!m_module || !m_initialize || !m_log) return;
    if (!m_open) {
        // A failed open drops this line only: m_open stays false, so the next line tries again.
        if (m_initialize() != 0) return;
        m_open = true;
    }
    m_log(TraceCategoryTag(category), text ? text : u"(null)");
}

void CLogLibraryWrapper::EndLog()
{
    // m_open is cleared only when the library answers 0; after a failed close the next line does
    // not initialize again, and the next EndLog retries.
    if (m_open && m_module && m_terminate && m_terminate() == 0) m_open = false;
}

void CLogLibraryWrapper::Unload()
{
    if (!m_module) return;
    FreeLibrary(m_module);
    m_module = nullptr;
}

CRVDLog::~CRVDLog() { Terminate(); }

void CRVDLog::Initialize(const std::u16string& name, bool useLibrary)
{
    Initialize(name.c_str(), name.size() + 1, useLibrary);
}

void CRVDLog::Initialize(const char16_t*, size_t, bool useLibrary)
{
    CAutoLocker guard(&m_lock);
    if (m_mode != Mode::Undecided) return;
    // A library that fails to load falls back to the debug output, so the mode is decided either
    // way and later calls change nothing until Terminate.
    m_mode = useLibrary && m_library.Load() ? Mode::Library : Mode::DebugOutput;
}

bool CRVDLog::IsInitialized()
{
    CAutoLocker guard(&m_lock);
    return m_mode != Mode::Undecided;
}

void CRVDLog::VPrint(const char16_t* format, va_list args)
{
    CAutoLocker guard(&m_lock);
    if (!format) return;
    const std::u16string line = formatLine(format, args);
    if (m_mode == Mode::Library)
        m_library.Log(kTraceCategory, line.c_str());
    else if (m_mode == Mode::DebugOutput)
        m_debug.Print(nullptr, 0, line.c_str());
}

void CRVDLog::Print(const char16_t* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    VPrint(format, args);
    va_end(args);
}

void CRVDLog::Flush()
{
    CAutoLocker guard(&m_lock);
    if (m_mode == Mode::Library) m_library.EndLog();
}

void CRVDLog::Terminate()
{
    CAutoLocker guard(&m_lock);
    if (m_mode == Mode::Library)
        m_library.Unload();
    else if (m_mode == Mode::DebugOutput)
        m_debug.Terminate();
    m_mode = Mode::Undecided;
}

}   // namespace portmonitor
