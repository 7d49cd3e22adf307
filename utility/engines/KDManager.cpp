// The customer-display manager (type 2) over its engine's exports.
#include "utility/engines/ExportCall.h"

using engines_detail::callExport;

// Starts the engine through Initialize only; InitializeKD is a separate call that the caller makes
// afterwards.
int CKDManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::CustomerDisplay));
}

bool CKDManager::BindExports(const ExportLookup& lookup)
{
    // InitializeKD, ModeIn and ModeOut share the Mode signature, so only the name strings keep
    // them apart.
    m_x.initializeKD = bind<engineexport::Mode>(lookup, "InitializeKD");
    m_x.getStatus = bind<engineexport::GetStatus>(lookup, "GetStatus");
    m_x.runTest = bind<engineexport::RunTest>(lookup, "RunTest");
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.setMemorySwitch = bind<engineexport::SetMemorySwitch>(lookup, "SetMemorySwitch");
    m_x.getCommand = bind<engineexport::DisplayGetCommand>(lookup, "GetCommand");
    // ModeIn and ModeOut are required here, while the device-information manager starts without
    // them.
    return m_x.initializeKD && m_x.getStatus && m_x.runTest && m_x.modeIn && m_x.modeOut &&
        m_x.setMemorySwitch && m_x.getCommand;
}

int CKDManager::InitializeKD() { return callExport(m_engine, m_x.initializeKD, kEngineNone); }
int CKDManager::GetStatus(int* out) { return callExport(m_engine, m_x.getStatus, kEngineNone, out); }
int CKDManager::ModeIn() { return callExport(m_engine, m_x.modeIn, kEngineNone); }
int CKDManager::ModeOut() { return callExport(m_engine, m_x.modeOut, kEngineNone); }

int CKDManager::SetMemorySwitch(const BYTE* records, int count)
{
    return callExport(m_engine, m_x.setMemorySwitch, kEngineNone, records, count);
}

int CKDManager::GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size)
{
    // This export takes count before records; the order must match DisplayGetCommand in
    // EngineExports.h.
    return callExport(m_engine, m_x.getCommand, kEngineNone, type, count, records, output, size);
}

int CKDManager::RunTest(int type, const char* text, int length)
{
    // length comes from the caller and is not measured from text, so it must not exceed the bytes
    // that text holds.
    return callExport(m_engine, m_x.runTest, kEngineNone, type, text, length);
}
