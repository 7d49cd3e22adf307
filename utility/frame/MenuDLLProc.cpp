#include "utility/frame/MenuDLLProc.h"

#include "utility/include/IPluginDataMgr.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"

#include <vector>

CMenuDLLProc::~CMenuDLLProc() { Unbind(); }

void CMenuDLLProc::Clear()
{
    m_pInitialize = nullptr;
    m_pFinalize = nullptr;
    m_pGetActiveView = nullptr;
    m_pChangeMenuState = nullptr;
    m_pGetPluginInfo = nullptr;
    m_pReadPrinterSettings = nullptr;
    m_pSetDefaltData = nullptr;
    m_pGetDependPluginData = nullptr;
    m_pGetMenuName = nullptr;
    m_pCallFunction = nullptr;
    m_pCheckMenuState = nullptr;
    m_bBound = false;
}

int CMenuDLLProc::BindLibrary(const std::string& folder, const std::u16string& fileName)
{
    Unbind();
    // loadModuleFromFolder refuses names with separators, so a menu file cannot reach elsewhere.
    m_hModule = plat::loadModuleFromFolder(folder, plat::toUtf8(fileName));
    if (!m_hModule) {
        plat::trace("E CMenuDLLProc::BindLibrary " + plat::lastModuleError());
        return -1;
    }
    using namespace plugin;
    m_pInitialize = plat::symbol<InitializeFn>(m_hModule, kInitialize);
    m_pFinalize = plat::symbol<FinalizeFn>(m_hModule, kFinalize);
    m_pGetActiveView = plat::symbol<GetActiveViewFn>(m_hModule, kGetActiveView);
    m_pChangeMenuState = plat::symbol<ChangeMenuStateFn>(m_hModule, kChangeMenuState);
    m_pGetPluginInfo = plat::symbol<GetPluginInfoFn>(m_hModule, kGetPluginInfo);
    m_pReadPrinterSettings = plat::symbol<ReadPrinterSettingsFn>(m_hModule, kReadPrinterSettings);
    m_pSetDefaltData = plat::symbol<SetDefaltDataFn>(m_hModule, kSetDefaltData);
    m_pGetDependPluginData = plat::symbol<GetDependPluginDataFn>(m_hModule, kGetDependPluginData);
    if (!m_pInitialize || !m_pFinalize || !m_pGetActiveView || !m_pChangeMenuState || !m_pGetPluginInfo ||
        !m_pReadPrinterSettings || !m_pSetDefaltData || !m_pGetDependPluginData) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
        Clear();
        return -1;
    }
    m_bBound = true;
    m_pGetMenuName = plat::symbol<GetMenuNameFn>(m_hModule, kGetMenuName);
    m_pCallFunction = plat::symbol<CallFunctionFn>(m_hModule, kCallFunction);
    m_pCheckMenuState = plat::symbol<CheckMenuStateFn>(m_hModule, kCheckMenuState);
    return 0;
}

int CMenuDLLProc::GetMenuName(const char16_t* key, int keyLength, char16_t* buffer, int bufferLength,
                              int* needed)
{
    if (!m_bBound) return -1;
    if (!m_pGetMenuName) return -7;
    return m_pGetMenuName(key, keyLength, buffer, bufferLength, needed);
}

void CMenuDLLProc::Unbind()
{
    if (m_bBound && m_pFinalize) m_pFinalize();
    if (m_hModule) FreeLibrary(m_hModule);
    m_hModule = nullptr;
    Clear();
}

bool CMenuItem::LoadPlugin(const std::string& folder, HWND mainFrame, HWND pagePane, SharedAppInfo* block)
{
    if (m_strDllName.empty()) return true;
    if (m_proc.BindLibrary(folder, m_strDllName) != 0) return false;
    if (m_proc.m_pInitialize(mainFrame, pagePane, block) == 0) return true;
    // Whatever the page set up before it failed goes with it.
    m_proc.Unbind();
    return false;
}

std::u16string CMenuItem::GetMenuText(const std::u16string& key)
{
    if (!m_proc.IsBound()) return {};
    int needed = 0;
    const int keyLength = static_cast<int>(key.size());
    if (m_proc.GetMenuName(key.c_str(), keyLength, nullptr, 0, &needed) != -8 || needed <= 0 ||
        needed > 0x10000)
        return {};
    std::vector<char16_t> buffer(static_cast<size_t>(needed) + 1, 0);
    if (m_proc.GetMenuName(key.c_str(), keyLength, buffer.data(), needed, &needed) != 0) return {};
    return std::u16string(buffer.data());
}

int CMenuItem::CallFunction(int code, INT_PTR data)
{
    if (!m_proc.IsBound()) return pageresult::NotBound;
    if (!m_proc.m_pCallFunction) return pageresult::NoFunction;
    return m_proc.m_pCallFunction(code, data);
}

int CMenuItem::ChangeMenuState(int code) { return m_proc.IsBound() ? m_proc.m_pChangeMenuState(code) : -1; }

int CMenuItem::CheckMenuState()
{
    return m_proc.IsBound() && m_proc.m_pCheckMenuState ? m_proc.m_pCheckMenuState() : 0;
}

CWnd* CMenuItem::GetActiveView() { return m_proc.IsBound() ? m_proc.m_pGetActiveView() : nullptr; }

namespace {
int countResult(IPluginDataMgr* store)
{
    const int n = store->GetCount();
    return n > 0 ? n : -1;
}
}   // namespace

int RegisterPluginData(const MenuItemList* list, IPluginDataMgr* store)
{
    if (!list || !store) return -1;
    for (const auto& item : *list) {
        if (!item) return -1;
        if (item->m_strDllName.empty()) continue;
        PluginInfo info{};
        if (item->IsBound()) item->m_proc.m_pGetPluginInfo(&info);
        if (store->Find(info.id0) != -1) continue;
        PluginDataEntry entry{info.id0, info.id1, 0, info.size};
        if (store->Register(&entry) == 0 && item->IsBound()) item->m_proc.m_pSetDefaltData(info.id0);
    }
    return countResult(store);
}

int RegisterDependPluginData(const MenuItemList* list, IPluginDataMgr* store)
{
    if (!list || !store) return -1;
    for (const auto& item : *list) {
        if (!item) return -1;
        if (item->m_strDllName.empty() || !item->IsBound()) continue;
        int count = 0;
        item->m_proc.m_pGetDependPluginData(nullptr, &count);
        // A count beyond reason is a faulty page, not a request for memory.
        if (count <= 0 || count > 4096) continue;
        std::vector<PluginInfo> records(static_cast<size_t>(count), PluginInfo{});
        int asked = count;
        item->m_proc.m_pGetDependPluginData(records.data(), &asked);
        if (asked < 0 || asked > count) asked = count;
        for (int i = 0; i < asked; ++i) {
            const PluginInfo& r = records[static_cast<size_t>(i)];
            if (store->Find(r.id0) != -1) continue;
            if (store->RegisterInfo(&r) == 0) item->m_proc.m_pSetDefaltData(r.id0);
        }
    }
    return countResult(store);
}
