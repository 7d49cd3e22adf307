// The memory-switch manager (type 4) over its engine's exports.
#include "utility/engines/ExportCall.h"

using engines_detail::callExport;

int CMemorySwitchManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::MemorySwitch));
}

bool CMemorySwitchManager::BindExports(const ExportLookup& lookup)
{
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.set = bind<engineexport::SetItems>(lookup, "Set");
    m_x.get = bind<engineexport::GetSwitch>(lookup, "Get");
    m_x.getCommand = bind<engineexport::SwitchGetCommand>(lookup, "GetCommand");
    return m_x.modeIn && m_x.modeOut && m_x.set && m_x.get;
}

int CMemorySwitchManager::ModeIn() { return callExport(m_engine, m_x.modeIn, kEngineNone); }
int CMemorySwitchManager::ModeOut() { return callExport(m_engine, m_x.modeOut, kEngineNone); }
int CMemorySwitchManager::Set(const void* records, int count)
{
    return callExport(m_engine, m_x.set, kEngineNone, records, count);
}
int CMemorySwitchManager::Get(int n, BYTE* bits)
{
    return callExport(m_engine, m_x.get, kEngineNone, n, bits);
}

int CMemorySwitchManager::GetCommand(int type, const void* records, int count, BYTE* output, DWORD* size)
{
    return callExport(m_engine, m_x.getCommand, kEngineNone, type, records, count, output, size);
}
