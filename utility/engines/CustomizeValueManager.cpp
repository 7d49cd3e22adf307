// The customize-value manager (type 3) over its engine's exports.
#include "utility/engines/ExportCall.h"

using engines_detail::callExport;

// folder is a directory; the file in it is fixed by the type. The result is 1 or kEngineNone, the
// latter also for an empty folder, and only 1 leaves an engine for the calls below.
int CCustomizeValueManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::CustomizeValue));
}

bool CCustomizeValueManager::BindExports(const ExportLookup& lookup)
{
    // Set and SetSP share one signature, as do Get and GetSP, so the compiler cannot tell them
    // apart: a wrong name string here would bind and call the wrong function.
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.set = bind<engineexport::SetItems>(lookup, "Set");
    m_x.setSP = bind<engineexport::SetItems>(lookup, "SetSP");
    m_x.get = bind<engineexport::GetNumber>(lookup, "Get");
    m_x.getSP = bind<engineexport::GetNumber>(lookup, "GetSP");
    m_x.isSupport = bind<engineexport::IsSupport>(lookup, "IsSupport");
    m_x.isSupportSP = bind<engineexport::IsSupport>(lookup, "IsSupportSP");
    m_x.getCommand = bind<engineexport::ValueGetCommand>(lookup, "GetCommand");
    // One null here makes Start unload the library before Initialize is called, so no half-bound
    // engine runs.
    return m_x.modeIn && m_x.modeOut && m_x.set && m_x.setSP && m_x.get && m_x.getSP && m_x.isSupport &&
        m_x.isSupportSP && m_x.getCommand;
}

int CCustomizeValueManager::ModeIn() { return callExport(m_engine, m_x.modeIn, kEngineNone); }
int CCustomizeValueManager::ModeOut() { return callExport(m_engine, m_x.modeOut, kEngineNone); }
int CCustomizeValueManager::Set(const void* items, int count)
{
    // items and count are handed on unread, so the caller must lay them out as the engine expects.
    return callExport(m_engine, m_x.set, kEngineNone, items, count);
}
int CCustomizeValueManager::SetSP(const void* items, int count)
{
    return callExport(m_engine, m_x.setSP, kEngineNone, items, count);
}
// On kEngineNone nothing was called and v is left as it was.
int CCustomizeValueManager::Get(int n, int* v) { return callExport(m_engine, m_x.get, kEngineNone, n, v); }
int CCustomizeValueManager::GetSP(int n, int* v)
{
    return callExport(m_engine, m_x.getSP, kEngineNone, n, v);
}
int CCustomizeValueManager::IsSupport(int n) { return callExport(m_engine, m_x.isSupport, kEngineNone, n); }

int CCustomizeValueManager::IsSupportSP(int n)
{
    return callExport(m_engine, m_x.isSupportSP, kEngineNone, n);
}

int CCustomizeValueManager::GetCommand(int type, int number, int value, BYTE* output, DWORD* size)
{
    return callExport(m_engine, m_x.getCommand, kEngineNone, type, number, value, output, size);
}
