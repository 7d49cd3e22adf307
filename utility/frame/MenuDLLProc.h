// The host's half of the page plug-in contract: one binding per menu entry, the entry itself,
// and the registration of the pages' data blocks in the plug-in data store.
#pragma once

#include "pagekit/PluginEntry.h"
#include "utility/include/PageContract.h"

#include "platform/gdi/Gdi.h"

#include <memory>
#include <string>
#include <vector>

class IPluginDataMgr;

class CMenuDLLProc {
public:
    CMenuDLLProc() = default;
    virtual ~CMenuDLLProc();
    CMenuDLLProc(const CMenuDLLProc&) = delete;
    CMenuDLLProc& operator=(const CMenuDLLProc&) = delete;

    // 0 bound, -1 not bound. The library is named by file name only and loaded from the folder.
    int BindLibrary(const std::string& folder, const std::u16string& fileName);
    // -1 not bound, -7 no FORMVIEWDLL_GetMenuName, else its result.
    int GetMenuName(const char16_t* key, int keyLength, char16_t* buffer, int bufferLength, int* needed);
    // FORMVIEWDLL_Finalize when bound, then the library goes.
    void Unbind();

    bool IsBound() const { return m_bBound; }
    HMODULE Module() const { return m_hModule; }

    plugin::InitializeFn m_pInitialize = nullptr;
    plugin::FinalizeFn m_pFinalize = nullptr;
    plugin::GetActiveViewFn m_pGetActiveView = nullptr;
    plugin::ChangeMenuStateFn m_pChangeMenuState = nullptr;
    plugin::GetPluginInfoFn m_pGetPluginInfo = nullptr;
    plugin::ReadPrinterSettingsFn m_pReadPrinterSettings = nullptr;
    plugin::SetDefaltDataFn m_pSetDefaltData = nullptr;
    plugin::GetDependPluginDataFn m_pGetDependPluginData = nullptr;
    plugin::GetMenuNameFn m_pGetMenuName = nullptr;
    plugin::CallFunctionFn m_pCallFunction = nullptr;
    plugin::CheckMenuStateFn m_pCheckMenuState = nullptr;

private:
    void Clear();
    HMODULE m_hModule = nullptr;
    bool m_bBound = false;
};

class CMenuItem {
public:
    CMenuItem() = default;
    ~CMenuItem() = default;
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    // True when there is nothing to load, or the plug-in bound and FORMVIEWDLL_Initialize gave 0.
    // A plug-in that fails to initialise is finalised and unloaded again.
    bool LoadPlugin(const std::string& folder, HWND mainFrame, HWND pagePane, SharedAppInfo* block);
    std::u16string GetMenuText(const std::u16string& key);

    // The calls the host makes, with the host's answers for an unbound or absent entry point.
    int CallFunction(int code, INT_PTR data);
    int ChangeMenuState(int code);   // -1 when not bound
    int CheckMenuState();            // 0 when not bound or absent
    CWnd* GetActiveView();

    const std::u16string& GetName() const { return m_strName; }
    const std::u16string& GetDllName() const { return m_strDllName; }
    bool IsBound() const { return m_proc.IsBound(); }

    int m_nId = 0;
    std::u16string m_strName;
    bool m_bSelecting = false;
    int m_nParentId = 0;
    std::u16string m_strDllName;
    bool m_bBold = false;
    int m_nFontSize = 0;
    std::vector<CMenuItem*> m_children;   // kept empty
    int m_nLevel = 0;
    COLORREF m_color = 0;
    COLORREF m_selectedColor = 0;
    CMenuDLLProc m_proc;
    int m_bShown = 0;
};

using MenuItemList = std::vector<std::unique_ptr<CMenuItem>>;

// The pages' own blocks, then the blocks they depend on; the store's count, or -1.
int RegisterPluginData(const MenuItemList* list, IPluginDataMgr* store);
int RegisterDependPluginData(const MenuItemList* list, IPluginDataMgr* store);
