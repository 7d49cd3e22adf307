/*
 * Maps engine types to library files and drives such a library through its four common exports.
 * makePlainManager picks the file; Load opens it, resolves the exports and starts the engine.
 * Callback calls then go to that engine until Unload finalizes it and frees the module.
 */
#include "utility/enginemgr/HeldManager.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"

namespace {

struct EngineFile {
    int type;
    const char* file;
};

constexpr EngineFile kEngineFiles[] = {
    {enginetype::DeviceInfo, "DeviceSpecEngine.so"},
    {enginetype::CustomerDisplay, "CustDisplayEngine.so"},
    {enginetype::CustomizeValue, "TuningValueEngine.so"},
    {enginetype::MemorySwitch, "SwitchBankEngine.so"},
    {enginetype::CutPaper, "CutterEngine.so"},
    {enginetype::RealTimeCommand, "ImmediateCmdEngine.so"},
    {enginetype::PrinterStatus, "StatusPollEngine.so"},
    {enginetype::ReceiptEnhance, "ReceiptTuneEngine.so"},
    {enginetype::PrinterTest, "SelfTestEngine.so"},
    {enginetype::PeripheralEquipment, "PeripheralEngine.so"},
};

}   // namespace

const char* engineFileOf(int type)
{
    for (const EngineFile& e : kEngineFiles)
        if (e.type == type) return e.file;
    return nullptr;
}

std::unique_ptr<IHeldManager> makePlainManager(int type)
{
    const char* file = engineFileOf(type);
    if (!file) return nullptr;
    return std::make_unique<CPlainEngineManager>(file);
}

CPlainEngineManager::~CPlainEngineManager() { Unload(); }

int CPlainEngineManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    // A repeated Load first ends the engine of the earlier one.
    Unload();
    if (folder.empty()) return kEngineNone;
    // Only the program's own folder; the file name is checked there.
    m_module = plat::loadModuleFromFolder(plat::toUtf8(folder), m_file);
    if (!m_module) return kEngineNone;
    m_initialize = plat::symbol<InitializeFn>(m_module, "Initialize");
    m_finalize = plat::symbol<FinalizeFn>(m_module, "Finalize");
    m_register = plat::symbol<RegisterFn>(m_module, "RegisterCallback");
    m_unregister = plat::symbol<UnregisterFn>(m_module, "UnregisterCallback");
    // All four are required; if one is absent the module is freed again.
    if (!m_initialize || !m_finalize || !m_register || !m_unregister) {
        Unload();
        return kEngineNone;
    }
    m_engine = m_initialize(context);
    // m_engine is null here, so Unload frees the module without calling Finalize.
    if (!m_engine) {
        Unload();
        return kEngineNone;
    }
    return 1;
}

void CPlainEngineManager::Unload()
{
    // Finalize is code inside the module and must run before FreeLibrary. The nulls set below make
    // a second Unload, such as the destructor's, do nothing.
    if (m_engine && m_finalize) m_finalize(&m_engine);
    m_engine = nullptr;
    if (m_module) FreeLibrary(m_module);
    m_module = nullptr;
    m_initialize = nullptr;
    m_finalize = nullptr;
    m_register = nullptr;
    m_unregister = nullptr;
}

int CPlainEngineManager::RegisterCallback(EngineCallback callback, void* context)
{
    // Without a started engine the answer is kEngineNone; otherwise the engine's own result is
    // passed on.
    if (!m_engine || !m_register) return kEngineNone;
    return m_register(m_engine, callback, context);
}

int CPlainEngineManager::UnregisterCallback()
{
    if (!m_engine || !m_unregister) return kEngineNone;
    return m_unregister(m_engine);
}
